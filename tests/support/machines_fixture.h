#pragma once
// A small level for the battery puzzle, the hazards and the level action
// objects: the weapon fixture's floor, interface and player, the player
// registered as the level core would, the level templates of
// Resources/Prefabs/Levels and a probe that stands for whatever those objects
// power, open or kill.
#include <string>
#include <vector>

#include "core/level_control.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "player/motor_motion_input.h"
#include "support/weapon_fixture.h"

namespace kvtest {

// Counts the messages the level objects send to what they are wired to.
class MachineProbe : public engine::Component {
    KV_COMPONENT(MachineProbe, engine::Component)
public:
    int powerOn = 0, powerOff = 0, activated = 0, sectorDoorOpened = 0, doorOpened = 0, killed = 0, videos = 0;
    std::vector<engine::Transform*> handedOver;  // "InteractAction"

    void TurnPowerOn() { ++powerOn; }
    void TurnPowerOff() { ++powerOff; }
    void Activate() { ++activated; }
    void OpenSectorDoor() { ++sectorDoorOpened; }
    void OpenDoor() { ++doorOpened; }
    void Kill() { ++killed; }
    void MakeAction() { ++videos; }
    void InteractAction(engine::Transform* battery) { handedOver.push_back(battery); }
};

class MachinesTest : public WeaponTest {
protected:
    // The weapon fixture's level with the registry filled for the player.
    void BuildLevel(const engine::Vector3& playerAt = {0, 0, 0});
    // A level template (Prefabs/Levels/<name>) at `at`.
    engine::GameObject* Spawn(const std::string& name, const engine::Vector3& at);
    // An object carrying only the probe.
    MachineProbe* Probe(const std::string& name, const engine::Vector3& at = {0, -50, 0});
    // A usable object on the items layer with a prompt, for components added by the test.
    engine::GameObject* ActionObject(const std::string& name, const engine::Vector3& at, float radius = 0.2f);
    // Moves the player's feet to `at` at once, and lets the search run.
    void Teleport(const engine::Vector3& at);
    // Walks with the stick along +z until the feet pass `z` (at most `limit` frames).
    void WalkTo(float z, int limit = 900);
    // The action button.
    void Press() { psm->ActionState(); }
    // The codes of the phone entries shown now.
    std::vector<std::string> Notes() const;
    std::string Prompt() const;
};

}  // namespace kvtest
