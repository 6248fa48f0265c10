// The demo level through the game's loop, watched as korvane2's transcript
// sees it: the player takes the yard's pickups, passes the checkpoint portals
// (each one saves and says so), walks off the roof's edge, dies by the fall
// and comes back at the last checkpoint with what it carried there.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/level_control.h"
#include "enemies/ubot.h"
#include "engine/base/strings.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/storage/key_value_store.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"
#include "scenarios/transcript_watch.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::LevelControl;

class DemoTest : public kvtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(SceneManager::SetScenesFolder(std::filesystem::path(KV_SOURCE_DIR) / "scenes"));
        transcript_ = std::make_unique<kvtest::TranscriptWatch>();
        ASSERT_TRUE(SceneManager::LoadSceneNow("Demo")) << log.Dump();
        transcript_->AfterFrame();
        Step(1);
    }
    void TearDown() override {
        transcript_.reset();
        GameTest::TearDown();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            transcript_->AfterFrame();
        }
    }
    Transform* PlayerBody() { return LevelControl::player ? LevelControl::player->transform() : nullptr; }
    // Holds the keyboard's forward axis until the player passes `z`.
    void WalkTo(float z, int limit = 1800) {
        InputDriver::SetAxis("Vertical", 1);
        for (int frame = 0; frame < limit; ++frame) {
            Transform* body = PlayerBody();
            if (!body || body->position().z >= z) break;
            Step(1);
        }
        InputDriver::SetAxis("Vertical", 0);
    }
    bool Saw(const std::string& line) const { return transcript_->Saw(line); }
    bool SawStarting(const std::string& start) const { return transcript_->SawStarting(start); }
    std::string Dump() const { return transcript_->Dump(); }
    const std::vector<std::string>& Lines() const { return transcript_->lines; }

    std::unique_ptr<kvtest::TranscriptWatch> transcript_;
};

TEST_F(DemoTest, PickupsCheckpointsTheDeadlyDropAndTheReloadAtTheLastCheckpoint) {
    EXPECT_TRUE(Saw("scene 1 \"Demo\" loaded")) << Dump();
    // The level names the controls' widgets through the interface template's paths.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
    EXPECT_TRUE(SawStarting("started: sector 0, health 100, weapons Knife, Pistol")) << Dump();

    // The yard: the health pack and the grenade are taken by walking over them,
    // the USP with the use command.
    WalkTo(9.6f);
    EXPECT_TRUE(Saw("picked up a health pack")) << Dump();
    EXPECT_TRUE(Saw("picked up a grenade")) << Dump();
    InputDriver::TapKey("e");
    Step(120);
    EXPECT_TRUE(SawStarting("weapons: Knife, Pistol, USP Tactical")) << Dump();

    // The checkpoint into the hall: the save has 19 fields and the log bar says so.
    WalkTo(33);
    EXPECT_TRUE(Saw("sector 0 -> 1")) << Dump();
    EXPECT_TRUE(Saw("log bar: Game saved")) << Dump();
    const std::string save = Prefs::GetString("DemoSavedData");
    EXPECT_EQ(Split(save, ':').size(), 19u) << save;

    // On to the roof, and over its edge: a 40 m drop.
    WalkTo(73);
    EXPECT_TRUE(Saw("sector 1 -> 2")) << Dump();
    const std::string roofSave = Prefs::GetString("DemoSavedData");
    ASSERT_EQ(Split(roofSave, ':').size(), 19u) << roofSave;
    EXPECT_EQ(Split(roofSave, ':')[7], "2");
    WalkTo(104);
    Step(600);
    EXPECT_TRUE(Saw("the player died")) << Dump();

    // The reload restores the roof's checkpoint: its sector, full health, the
    // weapons carried and the place where the portal was passed.
    const auto reload = std::find(Lines().begin(), Lines().end(), "the player died");
    ASSERT_NE(reload, Lines().end());
    EXPECT_NE(std::find(reload, Lines().end(), "scene 1 \"Demo\" loaded"), Lines().end()) << Dump();
    const int savedHealth = static_cast<int>(std::lround(std::stof(Split(roofSave, ':')[15])));
    EXPECT_TRUE(SawStarting(fmt::format("restored: sector 2, health {}, weapons Knife, Pistol, USP Tactical",
                                        savedHealth)))
        << Dump();
    ASSERT_NE(PlayerBody(), nullptr);
    EXPECT_NEAR(PlayerBody()->position().z, std::stof(Split(roofSave, ':')[2]), 0.01f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

// Aiming is held by the test as the stick is: the weapon controller finds the
// soldier's hit box under the crosshair, the automatic trigger fires, the hit
// box passes the damage on, and the soldier dies.
TEST_F(DemoTest, AKillThroughTheRoadOfOneShot) {
    WalkTo(9.6f);
    InputDriver::TapKey("e");  // the USP
    Step(120);
    auto* level = GameObject::Find("_global")->GetComponent<LevelControl>();
    ASSERT_FALSE(level->enemiesOnSector.empty());
    Transform* soldier = level->enemiesOnSector[0].get();
    ASSERT_NE(soldier, nullptr);
    const std::string name = soldier->gameObject()->name();

    PlayerBody()->GetComponent<korvane::MotorMotionInput>()->SetEnabled(false);
    Transform* holder = korvane::MotorMotionInput::cameraHolder.get();
    ASSERT_NE(holder, nullptr);
    const Vector3 eye = PlayerBody()->position() + Vector3(0, 1.6f, 0);
    holder->SetPositionAndRotation(eye, LookRotation(soldier->position() + Vector3(0, 1.35f, 0) - eye));
    korvane::WeaponController* weapons = LevelControl::playerWeapon.get();
    LevelControl::playerStateMachine->aimed = true;
    weapons->trigger = true;
    for (int frame = 0; frame < 10 * 60 && !Saw("killed: " + name); ++frame) {
        Step(1);
        weapons->AimWeapon();
    }
    // The shot lands on a hit box: the line names a body part, not the body.
    EXPECT_TRUE(std::any_of(Lines().begin(), Lines().end(), [&](const std::string& l) {
        return l.rfind("hit: " + name + " in the ", 0) == 0 && l.find(name, l.find(" in the ")) == std::string::npos;
    })) << Dump();
    EXPECT_TRUE(Saw("killed: " + name)) << Dump();
    EXPECT_TRUE(SawStarting("HUD ammunition: ")) << "the HUD counts the shots\n" << Dump();
}

// The hall's second guard stands with its back to the door. The player walks
// past it: it turns, sees the player, and its shots land.
TEST_F(DemoTest, ASoldierSeesThePlayerAndFires) {
    WalkTo(62);
    auto* level = GameObject::Find("_global")->GetComponent<LevelControl>();
    ASSERT_EQ(level->currentSector, 1);
    ASSERT_EQ(level->enemiesOnSector.size(), 2u);
    Transform* guard = level->enemiesOnSector[1].get();
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(guard->GetComponent<korvane::Ubot>(), nullptr);
    Step(6 * 60);
    EXPECT_TRUE(Saw("the player was hit")) << Dump();
    EXPECT_TRUE(SawStarting("HUD health: hp: ")) << Dump();
    EXPECT_LT(LevelControl::player->GetComponent<korvane::PlayerDamageReciever>()->health, 100.0f);
}

}  // namespace
