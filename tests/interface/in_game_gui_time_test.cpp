// Game time under the interface: pause and resume, bullet time's 30 s gap,
// its forced form, and bullet time kept from undoing a pause or the store's
// slow-down.
#include <gtest/gtest.h>

#include "arena/arena_store.h"
#include "engine/base/time.h"
#include "gui_fixture.h"
#include "interface/interface_messages.h"

namespace {

using namespace engine;
using korvane::ArenaStore;

class GameTimeTest : public kvtest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        BuildAndStart();
    }
    // Past the gap since the program started: the gap's timer is never reset at creation.
    void PastTheGap() { Seconds(31, 0.1f); }
    static void ExpectTime(float scale, float step) {
        EXPECT_FLOAT_EQ(Time::timeScale(), scale);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), step);
    }
};

TEST_F(GameTimeTest, PauseSlowsTimeAHundredfoldWithoutStoppingItAndResumeRestoresIt) {
    Time::SetTimeScale(0.5f);  // whatever ran before: the start step resumes
    Time::SetFixedDeltaTime(0.05f);
    Destroy(global);
    Frames(1);
    BuildAndStart();
    ExpectTime(1, 0.02f);
    gui->SetPause(true);
    EXPECT_TRUE(gui->pauseStatus);
    ExpectTime(0.01f, 0.001f);
    const float before = Time::time();
    Frames(100, 0.01f);
    EXPECT_NEAR(Time::time() - before, 0.01f, 1e-4f);
    gui->SetPause(false);
    EXPECT_FALSE(gui->pauseStatus);
    ExpectTime(1, 0.02f);
}

TEST_F(GameTimeTest, BulletTimeComesAtMostOnceIn30SecondsAndLastsItsRealTime) {
    gui->BulletTime(2);
    ExpectTime(1, 0.02f);  // the level is younger than the gap
    PastTheGap();
    gui->BulletTime(2);
    ExpectTime(0.1f, 0.002f);
    Frames(110);  // 1.83 s of real time
    ExpectTime(0.1f, 0.002f);
    Frames(15);
    ExpectTime(1, 0.02f);

    Seconds(10);
    gui->BulletTime(2);
    ExpectTime(1, 0.02f);

    // The forced form skips the gap; nested, it slows the physics step once more.
    gui->ForcedBulletTime(1);
    gui->ForcedBulletTime(1);
    ExpectTime(0.1f, 0.0002f);
    Frames(70);
    ExpectTime(1, 0.02f);
}

TEST_F(GameTimeTest, BulletTimeNeitherStartsNorEndsUnderThePauseMenuOrTheStore) {
    PastTheGap();
    gui->SetPause(true);
    gui->BulletTime(2);
    gui->ForcedBulletTime(2);
    ExpectTime(0.01f, 0.001f);
    gui->SetPause(false);
    // A refused bullet time does not spend the gap.
    gui->BulletTime(2);
    ExpectTime(0.1f, 0.002f);

    // Paused while it runs: its end leaves the pause alone.
    gui->SetPause(true);
    Frames(3000);  // 30 s of real time, 0.3 s of game time
    EXPECT_FALSE(gui->IsInvoking(korvane::interface_messages::kEndBulletTime));
    ExpectTime(0.01f, 0.001f);
    gui->SetPause(false);

    ArenaStore::storeIsOpened = true;
    Time::SetTimeScale(0.01f);  // as the store sets it
    Time::SetFixedDeltaTime(0.001f);
    gui->ForcedBulletTime(2);
    gui->EndBulletTime();
    ExpectTime(0.01f, 0.001f);
}

}  // namespace
