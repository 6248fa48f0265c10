/*
 * Sets up a level for the machine tests, moves the player through it and reads back what the
 * interface shows. BuildLevel must run before the helpers that move the player or read the
 * interface, since they use the fixture's player and gui pointers unchecked. Spawn, Probe and
 * ActionObject place things in the level; Teleport and WalkTo also run frames, so the game reacts
 * before they return.
 */
#include "support/machines_fixture.h"

#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "engine/ui/graphic.h"
#include "interface/in_game_gui.h"
#include "interface/sms_item.h"
#include "levels/description.h"
#include "levels/machine_messages.h"
#include "player/player_messages.h"

namespace kvtest {

using namespace korvane::machine_messages;

KV_REGISTER(MachineProbe) {
    t.Method(korvane::kTurnPowerOn, &MachineProbe::TurnPowerOn)
        .Method(korvane::kTurnPowerOff, &MachineProbe::TurnPowerOff)
        .Method(korvane::kActivate, &MachineProbe::Activate)
        .Method(korvane::kOpenSectorDoor, &MachineProbe::OpenSectorDoor)
        .Method(korvane::kOpenDoor, &MachineProbe::OpenDoor)
        .Method(korvane::kKill, &MachineProbe::Kill)
        .Method(kMakeAction, &MachineProbe::MakeAction)
        .Method(kInteractAction, &MachineProbe::InteractAction);
}

void MachinesTest::BuildLevel(const engine::Vector3& playerAt) {
    Build(playerAt);
    // Has to follow Build: the pointers are copied here, so later changes to psm or wc would not
    // reach LevelControl.
    korvane::LevelControl::playerStateMachine = psm;
    korvane::LevelControl::playerWeapon = wc;
}

engine::GameObject* MachinesTest::Spawn(const std::string& name, const engine::Vector3& at) {
    auto* tmpl = engine::Resources::Load<engine::Template>("Prefabs/Levels/" + name);
    EXPECT_NE(tmpl, nullptr) << name << "\n" << log.Dump();
    // EXPECT_NE records the failure without leaving the function, so a missing template gets this
    // far and the caller receives null.
    if (tmpl == nullptr) return nullptr;
    engine::GameObject* go = engine::Instantiate(tmpl, at, engine::Quaternion(1, 0, 0, 0));
    // Named as a scene names its instances: the zones are found by name.
    std::string placed = go->name();
    // Cuts from the last "(Clone)" onward: "Door(Clone)" becomes "Door", and a name without it
    // stays whole.
    if (const auto clone = placed.rfind("(Clone)"); clone != std::string::npos) placed.erase(clone);
    go->SetName(placed);
    return go;
}

MachineProbe* MachinesTest::Probe(const std::string& name, const engine::Vector3& at) {
    auto* go = Create(name);
    go->transform()->SetPosition(at);
    return go->AddComponent<MachineProbe>();
}

engine::GameObject* MachinesTest::ActionObject(const std::string& name, const engine::Vector3& at, float radius) {
    engine::GameObject* go = Item(name, "Action", at);
    go->GetComponent<engine::SphereCollider>()->SetRadius(radius);
    go->AddComponent<korvane::Description>()->descriptionCode = name;
    return go;
}

void MachinesTest::Teleport(const engine::Vector3& at) {
    player->transform()->SetPosition(at);
    Frames(2);
}

void MachinesTest::WalkTo(float z, int limit) {
    auto* motion = player->GetComponent<korvane::MotorMotionInput>();
    // Reaching `limit` ends the walk without a failure, so a test that needs the distance must
    // check the position itself. A player already at or past `z` takes no step.
    for (int frame = 0; frame < limit && player->transform()->position().z < z; ++frame) {
        motion->movementVector = {0, 1, 0};
        Frames(1);
    }
    // The stick is released before the last ten frames, which run however the loop ended.
    motion->movementVector = {0, 0, 0};
    Frames(10);
}

std::vector<std::string> MachinesTest::Notes() const {
    std::vector<std::string> codes;
    engine::Transform* list = gui->messagesScroll.TryGet();
    if (list == nullptr) return codes;
    for (engine::Transform* child : list->children()) {
        auto* item = child->GetComponent<korvane::SmsItem>();
        // An entry marked for destruction can still be among the children, so it is left out.
        if (item != nullptr && !child->gameObject()->destroying()) codes.push_back(item->objectiveCode);
    }
    return codes;
}

std::string MachinesTest::Prompt() const {
    engine::Text* line = gui->messageTextGui.TryGet();
    return line ? line->text() : std::string();
}

}  // namespace kvtest
