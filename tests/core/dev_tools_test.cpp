/*
 * Exercises the screenshot tool and three small bench components through what they leave behind:
 * files, log lines and field values. For a screenshot, LocalClock gives the time, Screener turns
 * it into a file name, and a simulated key press makes it hand path and size to ScreenCapture,
 * whose list the test reads. The bench components share one object and one simulated input, so the
 * number of frames run decides how much they log.
 */
#include <string>

#include "core/but_test.h"
#include "core/qtest.h"
#include "core/screener.h"
#include "core/test.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/render/screen.h"
#include "engine/render/screen_capture.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::Screener;

LocalDateTime At(int year, int month, int day, int hour, int minute, int second) {
    return {year, month, day, hour, minute, second};
}

class DevToolsTest : public kvtest::GameTest {};

TEST_F(DevToolsTest, ScreenshotNamesUseATwelveHourClock) {
    struct Case {
        LocalDateTime at;
        const char* name;
    };
    // The name carries no mark for morning or afternoon, so 14:05:09 and 02:05:09 give the same
    // one. Hour 0 and hour 12 are both written as 12, and 23 becomes 11.
    const Case cases[] = {
        {At(2024, 3, 2, 14, 5, 9), "screenshot_2024_03_02_02_05_09.png"},
        {At(2024, 3, 2, 2, 5, 9), "screenshot_2024_03_02_02_05_09.png"},
        {At(2024, 12, 31, 0, 30, 0), "screenshot_2024_12_31_12_30_00.png"},
        {At(2025, 1, 1, 12, 0, 0), "screenshot_2025_01_01_12_00_00.png"},
        {At(2025, 1, 1, 23, 59, 59), "screenshot_2025_01_01_11_59_59.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(Screener::ScreenshotName(c.at), c.name);
}

TEST_F(DevToolsTest, TheHotkeyCapturesBesideTheAssetsFolderAtTheChosenSize) {
    const std::string project = kvtest::MakeTempDir("screener").string() + "/";
    // Set before the component is added, because the screener derives its path from the data
    // folder: the final Assets gives way to a sibling folder named Screenshots.
    Application::SetDataPath(project + "Assets");
    // A fixed clock makes the file name predictable.
    LocalClock::Set(At(2024, 3, 2, 14, 5, 9));
    auto* screener = Create("Camera")->AddComponent<Screener>();
    screener->resolution = korvane::resol::triple;
    Frames(1);
    EXPECT_EQ(screener->path, project + "Screenshots/");

    InputDriver::TapKey("b");
    Frames(2);
    const std::string file = project + "Screenshots/screenshot_2024_03_02_02_05_09.png";
    EXPECT_TRUE(log.Contains(LogLevel::Message, "file saved at " + file)) << log.Dump();
    ASSERT_EQ(ScreenCapture::captures().size(), 1u);
    EXPECT_EQ(ScreenCapture::captures()[0].path, file);
    // The triple setting multiplies the screen's size by 3.
    EXPECT_EQ(ScreenCapture::captures()[0].width, Screen::width() * 3);

    // Twelve hours earlier the same name comes out: the later capture replaces it.
    LocalClock::Set(At(2024, 3, 2, 2, 5, 9));
    InputDriver::TapKey("b");
    Frames(2);
    ASSERT_EQ(ScreenCapture::captures().size(), 2u);
    EXPECT_EQ(ScreenCapture::captures()[1].path, file);
}

TEST_F(DevToolsTest, TheSmallToolsDoWhatTheySay) {
    GameObject* go = Create("Bench");
    auto* counter = go->AddComponent<korvane::Test>();
    auto* buttons = go->AddComponent<korvane::ButTest>();
    auto* watch = go->AddComponent<korvane::Qtest>();
    go->transform()->SetRotation(Euler(10, 20, 30));
    // The axis stays at 0.5 through the 3 + 2 frames of this test, and one line per frame gives
    // the five messages counted below.
    InputDriver::SetAxis("Horizontal", 0.5f);
    InputDriver::TapKey("m");
    Frames(3);
    // The second press comes after the first has been handled, so the counter goes 0, 10, 20 and
    // logs both steps.
    InputDriver::TapKey("m");
    Frames(2);
    EXPECT_EQ(counter->number, 20);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "10"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "20"));
    EXPECT_EQ(counter->Add10(-10), 0);
    EXPECT_EQ(log.Count(LogLevel::Message, "0.5"), 5u);
    EXPECT_EQ(watch->rot, go->transform()->rotation());

    buttons->PrintText("Ivan", 30);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "My name is Ivan, i'm 30"));
    EXPECT_EQ(buttons->MakeSurname("Petr"), "Petrov");
}

}  // namespace
