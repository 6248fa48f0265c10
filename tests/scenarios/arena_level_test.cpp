// The game's arena level through the frame loop: the player walks into the
// first sector's trigger, the doors shut and the wave's first batch comes
// running; the player shoots them down (the test holds the aim, as the demo's
// scenario does), each kill pays cash and experience, and at the wave's end
// the next sector's cell door opens and the banner names the sector. The
// terminal then sells rounds for the cash, and the player walks on into the
// next sector.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "arena/arena_status.h"
#include "arena/arena_store.h"
#include "arena/exp.h"
#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "engine/anim/animation.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "interface/in_game_gui.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"
#include "scenarios/transcript_watch.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::ArenaStatus;
using korvane::ArenaStore;
using korvane::Exp;
using korvane::InGameGUI;
using korvane::LevelControl;

class ArenaLevel : public kvtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(SceneManager::SetScenesFolder(std::filesystem::path(KV_SOURCE_DIR) / "scenes"));
        transcript_ = std::make_unique<kvtest::TranscriptWatch>();
        ASSERT_TRUE(SceneManager::LoadSceneNow("Arena")) << log.Dump();
        transcript_->AfterFrame();
        Step(1);
        level = GameObject::Find("_global")->GetComponent<LevelControl>();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(LevelControl::player.get(), nullptr) << log.Dump();
        Step(150);  // the loading screen fades out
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
    bool Saw(const std::string& line) const { return transcript_->Saw(line); }
    std::string Dump() const { return transcript_->Dump(); }
    Transform* PlayerBody() { return LevelControl::player->transform(); }
    void WalkTo(float z, int limit = 1800) {
        InputDriver::SetAxis("Vertical", 1);
        for (int frame = 0; frame < limit && PlayerBody()->position().z < z; ++frame) Step(1);
        InputDriver::SetAxis("Vertical", 0);
    }
    static korvane::MainDamageReciever* Health(Transform* enemy) {
        return enemy ? enemy->GetComponent<korvane::MainDamageReciever>() : nullptr;
    }
    std::vector<Transform*> Standing() const {
        std::vector<Transform*> out;
        for (auto& e : level->enemiesOnSector)
            if (Health(e.get()) && !Health(e.get())->dead) out.push_back(e.get());
        return out;
    }
    // The cell door's clip player is on its way open (or shut).
    static bool Playing(const std::string& door, const char* clip) {
        GameObject* go = GameObject::Find(door);
        auto* clips = go ? go->GetComponentInChildren<Animation>() : nullptr;
        return clips && clips->IsPlaying(Name(clip));
    }
    // Holds the aim on the nearest standing enemy and lets the automatic
    // trigger fire until the wave is over.
    void FightTheWave(float seconds) {
        PlayerBody()->GetComponent<korvane::MotorMotionInput>()->SetEnabled(false);
        Transform* holder = korvane::MotorMotionInput::cameraHolder.get();
        ASSERT_NE(holder, nullptr);
        korvane::WeaponController* weapons = LevelControl::playerWeapon.get();
        for (int frame = 0; frame < seconds * 60 && ArenaStatus::waveInProgress; ++frame) {
            const auto standing = Standing();
            LevelControl::playerStateMachine->aimed = !standing.empty();
            weapons->trigger = !standing.empty();
            if (!standing.empty()) {
                const Vector3 eye = PlayerBody()->position() + Vector3(0, 1.6f, 0);
                const Transform* target = *std::min_element(standing.begin(), standing.end(), [&](auto* a, auto* b) {
                    return Distance(a->position(), eye) < Distance(b->position(), eye);
                });
                holder->SetPositionAndRotation(eye, LookRotation(target->position() + Vector3(0, 1.35f, 0) - eye));
            }
            Step(1);
            if (!standing.empty()) weapons->AimWeapon();
        }
        LevelControl::playerStateMachine->aimed = false;
        weapons->trigger = false;
        PlayerBody()->GetComponent<korvane::MotorMotionInput>()->SetEnabled(true);
    }

    LevelControl* level = nullptr;
    std::unique_ptr<kvtest::TranscriptWatch> transcript_;
};

TEST_F(ArenaLevel, AWaveShutsTheDoorsItsKillsPayAndItsEndOpensTheWayOn) {
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
    EXPECT_FALSE(ArenaStatus::waveInProgress);
    const int cashBefore = Exp::cache;
    const float expBefore = Exp::currentExp;
    const int levelBefore = Exp::currentLvl;

    WalkTo(6);
    ASSERT_TRUE(ArenaStatus::waveInProgress) << log.Dump();
    EXPECT_TRUE(Playing("CellDoor01", "CellDoorClose"));
    Step(132);
    EXPECT_EQ(Standing().size(), 2u) << "one enemy at each of the sector's spawners";

    FightTheWave(60);
    ASSERT_FALSE(ArenaStatus::waveInProgress) << Dump();
    EXPECT_GT(Exp::cache, cashBefore);
    EXPECT_TRUE(Exp::currentLvl > levelBefore || Exp::currentExp > expBefore);
    EXPECT_TRUE(Saw("arena log: +5$")) << Dump();
    EXPECT_TRUE(Saw("cell door CellDoor01 opens")) << Dump();
    EXPECT_FALSE(Saw("cell door CellDoor12 opens")) << Dump();
    EXPECT_TRUE(Saw("wave banner: Go to sector 1")) << Dump();
    EXPECT_EQ(ArenaStatus::arenaCurrentWave, 2);
    EXPECT_FALSE(LevelControl::playerDamage->dead);

    // The terminal sells pistol rounds for the cash the kills paid.
    PlayerBody()->SetPosition({4.5f, 0, 0.2f});
    Step(30);
    LevelControl::playerStateMachine->ActionState();
    Step(90);
    ASSERT_TRUE(ArenaStore::storeIsOpened) << log.Dump();
    korvane::WeaponController* weapons = LevelControl::playerWeapon.get();
    weapons->mm42 = 0;
    const int cash = Exp::cache;
    auto tap = [](const std::string& path) {
        Transform* t = ArenaStore::arenaTerminal->transform()->Find(path);
        auto* button = t ? t->GetComponent<Button>() : nullptr;
        return button && button->SimulateClick();
    };
    EXPECT_TRUE(tap("AmmoTab"));
    EXPECT_TRUE(tap("AmmoStore/PistolRounds"));
    EXPECT_GT(weapons->mm42, 0);
    EXPECT_LT(Exp::cache, cash);
    EXPECT_TRUE(tap("CloseButton"));
    EXPECT_FALSE(ArenaStore::storeIsOpened);

    // Through the open cell door into the next sector, whose wave waits.
    WalkTo(24);
    EXPECT_EQ(level->currentSector, 1);
    EXPECT_FALSE(ArenaStatus::waveInProgress);
}

}  // namespace
