#pragma once
// The portable battery: picked up with the action button and carried in the
// right hand; the next press puts it down where it is, installs it in a
// battery place within reach, or drops it through a weak floor. While it is
// carried it searches the items around the player each frame and shows what
// the next press will do.
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "levels/machine_messages.h"
#include "player/player_messages.h"

namespace korvane {

class InGameGUI;
class PlayerStateMachine;
class WeaponController;

class Battery : public engine::Component {
    KV_COMPONENT(Battery, engine::Component)
public:
    engine::Ref<WeaponController> weaponController;
    engine::AnimationClip* pickAnimation = nullptr;
    engine::AnimationClip* putDownAnimation = nullptr;
    engine::AnimationClip* dropAnimation = nullptr;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<engine::Transform> player;
    std::string putDescr = "PUTBATTERY";
    std::string dropDescr = "BREAKFLOOR";
    std::string installDescr = "INSTALLBATT";
    std::string cantPut = "CANTPUTHERE";
    int itemsLayer = 10;
    bool pickedUp = false;
    bool dropAction = false;      // the next put-down drops it into a weak floor
    bool batteryAtPlace = false;  // the next put-down installs it; stays set while installed
    bool allowAction = true;
    bool midAction = false;
    engine::Ref<engine::Collider> nearestCollider;
    engine::Ref<engine::GameObject> interactObject;
    engine::Ref<engine::Transform> objLigth;

    void Start() override;
    virtual void StartAction(engine::Transform* owner);
    virtual void TranslateDescription();
    virtual void PickUpAction();
    virtual void AttachBattery();
    virtual void PutDownAction();
    virtual void GentlyPut();
    virtual void EndAction();
    virtual void DropBattery();
    virtual void EndDropAction();
    virtual void InstallBattery();
    virtual void EndInstallAction();
    virtual void SetToActionZone();
    void Update() override;
    virtual void SearchDropZone();
    virtual void EndMidAction();

private:
    PlayerStateMachine* Machine() const;
    InGameGUI* Gui() const;
    void Prompt(const std::string& text) const;
    // The battery leaves the hand where it is; the search looks around again.
    void LeaveHand();
    void SetGlow(bool on) const;
};

}  // namespace korvane
