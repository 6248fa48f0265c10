#pragma once
// An action object that unlocks a hinged door (once, swapping the door's
// note for its own), or, when it has no door, opens a sector gate (every use).
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/ui/sprite.h"
#include "levels/levels_messages.h"
#include "player/player_messages.h"

namespace korvane {

class WeaponController;
class GenericDoor;
class InGameGUI;

class DoorUnlocker : public engine::Component {
    KV_COMPONENT(DoorUnlocker, engine::Component)
public:
    engine::Ref<WeaponController> weaponController;
    engine::AnimationClip* actionAnimation = nullptr;
    engine::Ref<GenericDoor> door;
    engine::Ref<engine::Transform> sectorDoor;
    std::string actionMessageCode;
    std::string removeMessage;
    engine::Ref<InGameGUI> gameGui;
    engine::Sprite* customObjectiveImage = nullptr;

    void Start() override;
    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
    virtual void EndGenericDoorAction();
    virtual void EndSectorDoorAction();
};

}  // namespace korvane
