// The minigun boss from its template against the player template: its
// timings, losing and finding the player, hits and the end of the story.
#include <cmath>
#include <string>

#include "core/level_control.h"
#include "enemies/machinegun_tsantsa.h"
#include "engine/base/random.h"
#include "engine/math/vector.h"
#include "engine/scene/scene_manager.h"
#include "support/message_sink.h"
#include "support/player_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using korvane::MachinegunTsantsa;

// Sets a player who cannot be hurt against the boss at the origin. Firing is measured by counting
// damage messages, and the boss's progress by the state names of its `currentAction` and
// `barrelAction`.
class MachinegunTsantsaTest : public kvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildLevel({0, 0, 12});
        korvane::LevelControl::gameGui = gui;
        health->InvSet(true);  // the rays are counted, not suffered
    }
    MachinegunTsantsa* MakeBoss() {
        const auto* tpl = engine::Resources::Load<engine::Template>("Prefabs/Enemies/Bosses/MachinegunTsantsa");
        EXPECT_NE(tpl, nullptr);
        GameObject* go = engine::Instantiate(tpl, {0, 0, 0}, engine::Euler(270, 0, 0));
        return go->GetComponent<MachinegunTsantsa>();
    }
    // Counts the damage messages sent to the player since the recorder was last cleared, matching
    // the target by object name. Each match adds 1, as the condition is used as a number.
    int RaysOnPlayer() const {
        int n = 0;
        for (const auto& m : sends.sent()) n += m.name == "GetDamage" && m.target == player->name();
        return n;
    }
    // Calls the boss directly without going through a hit box, so the damage arrives as given.
    void Hit(MachinegunTsantsa* boss, float damage) {
        boss->GetDamage(korvane::DamageParams(player->transform(), {0, 1, 0}, 0, damage));
    }
    // Runs frames of `dt` until the boss's state is `state`; false after `limit` seconds.
    bool RunUntil(MachinegunTsantsa* boss, const char* state, float limit, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < limit; t += dt) {
            // Checked before each frame, so a state already reached costs no time, and the caller
            // continues from the first frame boundary at which it was seen.
            if (boss->currentAction.stateName() == state) return true;
            Frames(1, dt);
        }
        // Catches a state entered during the last frame, which the check inside the loop would
        // miss.
        return boss->currentAction.stateName() == state;
    }

    kvtest::SendRecorder sends;
};

TEST_F(MachinegunTsantsaTest, TheFirstRayComesAtThreeSecondsAndTheBarAtThirteen) {
    MachinegunTsantsa* boss = MakeBoss();
    Seconds(2.95f);
    EXPECT_EQ(RaysOnPlayer(), 0);
    EXPECT_EQ(boss->barrelAction.stateName(), "StartingBarrels");
    EXPECT_GT(boss->barrelSpeed, 50);
    // Crosses the three-second mark, from 2.95 s to 3.05 s. The next two waits do the same for the
    // bar, at 12.9 s and 13.1 s.
    Seconds(0.1f);
    EXPECT_GT(RaysOnPlayer(), 0);
    Seconds(9.85f);
    EXPECT_FALSE(gui->bossPanel) << "no bar before 13 s";
    Seconds(0.2f);
    ASSERT_TRUE(gui->bossPanel);
    EXPECT_TRUE(gui->bossPanel->gameObject()->activeSelf());
    EXPECT_EQ(gui->bossPanel->Find("BossName")->GetComponent<engine::Text>()->text(), "Tsantsa");
    // 250 off a full health of 1000 leaves 750, a fill of 0.75.
    Hit(boss, 250);
    Frames(1);
    EXPECT_FLOAT_EQ(gui->bossHealth->fillAmount(), 0.75f);
}

TEST_F(MachinegunTsantsaTest, APlayerHiddenForMoreThanFiveSecondsIsSearchedForAndTheCameraFliesOnce) {
    // The wall goes up before the boss exists, so the player is hidden from the boss's very first
    // look.
    Box("Wall", {0, 1.5f, 6}, {6, 3, 0.3f});
    MachinegunTsantsa* boss = MakeBoss();
    constexpr float dt = 0.25f;  // sums of quarters are exact: 5 s is 5 s
    ASSERT_TRUE(RunUntil(boss, "CheckIfNotVisible", 2, dt));
    // 20 frames of 0.25 s are exactly 5 s, which is not yet enough. The single frame after this
    // makes it 5.25 s and tips the boss into "LostPlayer".
    Frames(20, dt);
    EXPECT_EQ(boss->currentAction.stateName(), "CheckIfNotVisible") << "blocked for exactly 5 s";
    EXPECT_FALSE(psm->lockedState);
    Frames(1, dt);
    EXPECT_EQ(boss->currentAction.stateName(), "LostPlayer");
    EXPECT_EQ(boss->barrelAction.stateName(), "StoppingBarrels");
    EXPECT_FALSE(boss->rotateToPlayer);
    EXPECT_TRUE(psm->lockedState) << "the camera flies to the boss";
    EXPECT_TRUE(boss->lostPlayerOnce);
    // The sign of the speed is the direction of the sweep, so the limits apply to its size.
    EXPECT_GE(std::abs(boss->searchSpeed), 0.8f);
    EXPECT_LE(std::abs(boss->searchSpeed), 1.0f);
}

TEST_F(MachinegunTsantsaTest, TheSweepNeverCrawls) {
    MachinegunTsantsa* boss = MakeBoss();
    // With the flag already set the boss takes the player as lost before, which the last check
    // confirms: `lockedState` stays false through all the searches.
    boss->lostPlayerOnce = true;  // no camera flight
    Frames(1);
    bool left = false, right = false;
    // Forty seeds give the direction a chance to fall both ways, and the size of the speed is
    // checked for each one.
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::Seed(seed);
        boss->StartSearching();
        EXPECT_GE(std::abs(boss->searchSpeed), 0.8f) << seed;
        EXPECT_LE(std::abs(boss->searchSpeed), 1.0f) << seed;
        (boss->searchSpeed < 0 ? left : right) = true;
    }
    EXPECT_TRUE(left && right);
    EXPECT_EQ(psm->lockedState, false);
}

TEST_F(MachinegunTsantsaTest, AHitTurnsItBackOnlyWhileSweepingAndFiringWaitsForTheSpinUp) {
    GameObject* wall = Box("Wall", {0, 1.5f, 6}, {6, 3, 0.3f});
    MachinegunTsantsa* boss = MakeBoss();
    boss->lostPlayerOnce = true;
    // The limit leaves room for the five seconds of hiding plus the time the boss takes to begin
    // checking.
    ASSERT_TRUE(RunUntil(boss, "LostPlayer", 8));
    // The damage counts, 1000 - 10 = 990, but in "LostPlayer" a hit does not turn the boss. It
    // reacts that way once it is "Searching".
    Hit(boss, 10);
    EXPECT_FLOAT_EQ(boss->health, 990);
    EXPECT_EQ(boss->currentAction.stateName(), "LostPlayer");
    ASSERT_TRUE(RunUntil(boss, "Searching", 3));
    Seconds(0.5f);
    EXPECT_EQ(boss->currentAction.stateName(), "Searching") << "the wall still hides the player";
    engine::Destroy(wall);
    // No frame runs between removing the wall and this hit, so the sweep cannot have found the
    // player by itself; the turn comes from the hit.
    Hit(boss, 10);
    EXPECT_EQ(boss->currentAction.stateName(), "TurnOnPlayer");
    // Rays from before the turn must not count, as the next checks need zero until the barrels are
    // up to speed.
    sends.Clear();
    ASSERT_TRUE(RunUntil(boss, "CheckIfNotVisible", 1.6f));
    // 1.9 s and then 2.1 s after the boss faces the player bracket a spin-up of about two seconds.
    Seconds(1.9f);
    EXPECT_EQ(RaysOnPlayer(), 0) << "the barrels spin up first";
    Seconds(0.2f);
    EXPECT_GT(RaysOnPlayer(), 0);
}

TEST_F(MachinegunTsantsaTest, OnlyHealthBelowZeroEndsTheStoryAndOnlyOnce) {
    MachinegunTsantsa* boss = MakeBoss();
    Frames(1);
    // 20 x 50 = 1000 brings health to exactly 0, which does not end the fight. The next hit takes
    // it to -50 and does.
    for (int i = 0; i < 20; ++i) Hit(boss, 50);
    EXPECT_FLOAT_EQ(boss->health, 0);
    EXPECT_FALSE(engine::SceneManager::loadRequested()) << "exactly 0 fights on";
    Hit(boss, 50);
    ASSERT_TRUE(engine::SceneManager::pendingLoad().has_value());
    EXPECT_EQ(engine::SceneManager::pendingLoad()->name, "LastCutscene");
    // The frame uses up the pending load, so a request seen after the later hits could only be a
    // new one.
    Frames(1);
    Hit(boss, 50);
    Hit(boss, 50);
    EXPECT_FALSE(engine::SceneManager::loadRequested()) << "later hits ask for nothing more";
}

}  // namespace
