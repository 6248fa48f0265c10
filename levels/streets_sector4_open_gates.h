#pragma once
// The switch of a powered sector gate: powered by a battery place (or by two
// "Activate" calls), each use opens its sector door; unpowered, its first use
// posts a note and reveals two objects.
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "levels/machine_messages.h"
#include "player/player_messages.h"

namespace korvane {

class InGameGUI;
class SectorDoor;
class WeaponController;

class StreetsSector4OpenGates : public engine::Component {
    KV_COMPONENT(StreetsSector4OpenGates, engine::Component)
public:
    engine::Mesh* offMesh = nullptr;
    engine::Mesh* onMesh = nullptr;
    std::string messageCode;
    std::string messageCode2;
    std::string messageCode3;
    engine::AnimationClip* actionAnimation = nullptr;
    engine::Ref<SectorDoor> sectorDoor;
    std::vector<engine::Ref<engine::GameObject>> objectsToActivate;  // the first two are used
    bool isActive = false;
    engine::Ref<engine::MeshFilter> rend;
    bool messageWasSent = false;
    engine::Ref<InGameGUI> inGameGui;
    engine::Ref<WeaponController> weaponController;
    engine::Ref<engine::Transform> objLigth;
    int activateToEnable = 2;

    void Start() override;
    virtual void TurnPowerOn();
    virtual void TurnPowerOff();
    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
    virtual void Activate();

private:
    void ShowMesh(engine::Mesh* mesh) const;
    void RemoveNote(const std::string& code) const;
};

}  // namespace korvane
