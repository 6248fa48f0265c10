// The log bar's phases and timings, which line wins when lines come in
// quick succession, and the message bar.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui_fixture.h"

namespace {

using namespace engine;

class LogBarTest : public kvtest::GuiTest {
protected:
    static constexpr float kDt = 0.01f;

    void SetUp() override {
        GuiTest::SetUp();
        BuildAndStart();
        Seconds(0.5f, kDt);  // the start's fade-out of the empty bar
        bar = HudImage("OnScreen/LogBar");
        line = HudText("OnScreen/LogBar/MessageText");
    }
    // Runs on to `t` seconds of game time after the last Mark.
    void RunTo(float t) {
        Seconds(t - elapsed, kDt);
        elapsed = t;
    }
    void Mark() { elapsed = 0; }
    std::string State() { return gui->logIsUpdating ? gui->logAction.stateName() : "idle"; }

    Image* bar = nullptr;
    Text* line = nullptr;
    float elapsed = 0;
};

TEST_F(LogBarTest, TheBarFadesInShowsHoldsAndFadesOut) {
    EXPECT_EQ(State(), "idle");
    EXPECT_LT(Alpha(bar), 0.02f);  // the empty bar's one fade-out at the start
    gui->LogMessage("Picked up", 1, false);
    Mark();
    EXPECT_EQ(line->text(), "Picked up");
    struct Point {
        float t;
        const char* state;
        float bar;   // < 0: not checked
        float line;  // < 0: not checked
    };
    // Bar in 0.1 s to 0.5, line in 0.2 s to 1, held 1 s, line out 0.1 s from
    // 0.5, bar out 0.3 s; each phase starts in the frame after the last ended.
    for (const Point& p : std::vector<Point>{{0.05f, "ShowingLog", 0.3f, -1},
                                             {0.2f, "ShowingMessage", 0.45f, 0.6f},
                                             {1.0f, "ShowingMessage", 0.45f, 1.0f},
                                             {1.36f, "HidingMessage", 0.45f, 0.05f},
                                             {1.58f, "HidingLog", 0.13f, -1},
                                             {1.8f, "idle", -1, -1}}) {
        RunTo(p.t);
        EXPECT_EQ(State(), p.state) << p.t;
        if (p.bar >= 0) {
            EXPECT_NEAR(Alpha(bar), p.bar, 0.02f) << p.t;
        }
        if (p.line >= 0) {
            EXPECT_NEAR(Alpha(line), p.line, 0.02f) << p.t;
        }
    }
    EXPECT_LT(Alpha(bar), 0.05f);
    EXPECT_LE(Alpha(line), 0);
}

TEST_F(LogBarTest, ALaterLineReplacesTheShownOneAtOnceAndIsHeldForItsOwnTime) {
    gui->LogMessage("first", 1, false);
    Mark();
    RunTo(0.5f);
    gui->LogMessage("second", 2, false);
    EXPECT_EQ(line->text(), "second");
    EXPECT_EQ(State(), "ShowingMessage");
    RunTo(0.6f);
    EXPECT_NEAR(Alpha(line), 0.5f, 0.06f);  // fading in again
    RunTo(2.6f);                            // first line's hold long over, second's not
    EXPECT_EQ(State(), "ShowingMessage");
    RunTo(2.76f);
    EXPECT_EQ(State(), "HidingMessage");
}

TEST_F(LogBarTest, AnImportantLineBlocksOthersUntilItHasFadedOut) {
    gui->LogMessage("GAME SAVED", 1, true);
    Mark();
    RunTo(0.5f);
    gui->LogMessage("Picked up", 1, false);
    gui->LogMessage("Also important", 1, true);
    EXPECT_EQ(line->text(), "GAME SAVED");
    RunTo(1.3f);
    gui->LogMessage("Picked up", 1, false);
    EXPECT_EQ(line->text(), "GAME SAVED");

    // Faded out, the bar going: the next line comes in over the bar as it is.
    RunTo(1.5f);
    ASSERT_EQ(State(), "HidingLog");
    const float barNow = Alpha(bar);
    gui->LogMessage("Picked up", 1, false);
    EXPECT_EQ(line->text(), "Picked up");
    EXPECT_EQ(State(), "ShowingMessage");
    RunTo(1.6f);
    EXPECT_EQ(Alpha(bar), barNow);
}

TEST_F(LogBarTest, TheMessageBarShowsAPromptUntilCleared) {
    GameObject* messageBar = GameObject::Find("/_global/GuiCanvas/GuiHolder/OnScreen/MessageBar");
    EXPECT_FALSE(messageBar->activeSelf());
    gui->SetMessageText("Open the door");
    EXPECT_TRUE(messageBar->activeSelf());
    EXPECT_EQ(HudText("OnScreen/MessageBar/MessageText")->text(), "Open the door");
    Seconds(10);
    EXPECT_TRUE(messageBar->activeSelf());
    gui->DisableMessage();
    EXPECT_FALSE(messageBar->activeSelf());
    EXPECT_EQ(HudText("OnScreen/MessageBar/MessageText")->text(), "");
}

}  // namespace
