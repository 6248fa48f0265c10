/*
 * Checks the logger from two sides: the fixture swaps in a sink that stores the text of printed
 * lines, and a LogCapture on the stack collects entries while it lives. Two small functions log
 * through the macros, so that level, text and place can be compared with known values. The sink,
 * the minimum level and the once-only memory are static state of Log, so the fixture sets them
 * back after each test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/log.h"

namespace {

using namespace engine;

// Restores the program's sink and filter a test changes.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds this, so the sink must be taken out before the fixture is destroyed;
        // TearDown does so by putting the former sink back.
        previous_ = Log::SetSink([this](const LogEntry& e) { printed.push_back(e.text); });
        Log::ForgetOnce();
    }
    void TearDown() override {
        Log::SetSink(std::move(previous_));
        Log::SetMinLevel(LogLevel::Message);
        Log::ForgetOnce();
    }
    std::vector<std::string> printed;

private:
    Log::Sink previous_;
};

// Must give the line of KV_FAIL_IF, two below this one. Putting anything between these lines
// breaks the location checks.
constexpr int kHalfFailLine = __LINE__ + 2;
int Half(int x) {
    KV_FAIL_IF(x % 2 != 0, -1, "{} is odd", x);
    return x / 2;
}

int WarnedTwice(int x) {
    KV_WARN_IF(x < 0, "{} is below zero", x);
    KV_WARN_ONCE_IF(x < 0, "{} is still below zero", x);
    return x * 2;
}

TEST_F(LogTest, TiersKeepWhereTheyWereWrittenApartFromTheirText) {
    LogCapture log;
    EXPECT_EQ(Half(4), 2);
    EXPECT_EQ(Half(3), -1);
    ASSERT_EQ(log.entries().size(), 1u);
    const LogEntry& e = log.entries()[0];
    EXPECT_EQ(e.level, LogLevel::Error);
    EXPECT_EQ(e.text, "3 is odd");
    EXPECT_EQ(e.file, "tests/engine/base/log_test.cpp");
    EXPECT_EQ(e.line, kHalfFailLine);
    EXPECT_EQ(e.function, "Half");
    EXPECT_EQ(FormatLocation(e), fmt::format("tests/engine/base/log_test.cpp:{} Half", kHalfFailLine));

    log.Clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(WarnedTwice(-1), -2);  // the code goes on after either warning
    EXPECT_EQ(log.Count(LogLevel::Warning, "-1 is below zero"), 3u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "-1 is still below zero"), 1u);
    WarnedTwice(-2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "-2 is still below zero"), 1u) << "once per text, not per place";
    Log::ForgetOnce();
    WarnedTwice(-1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "-1 is still below zero"), 2u);
}

TEST_F(LogTest, TheFilterHoldsBackThePrintedLinesButACaptureSeesEveryLevel) {
    Log::SetMinLevel(LogLevel::Error);
    Log::Message("quiet");
    Log::Warning("quieter");
    Log::Error("loud");
    EXPECT_EQ(printed, std::vector<std::string>{"loud"});
    {
        LogCapture log;
        Log::Message("seen");
        Log::Warning("seen too");
        EXPECT_EQ(log.Count(LogLevel::Message, "seen"), 1u);
        EXPECT_EQ(log.Count(LogLevel::Warning, "seen too"), 1u);
        {
            // Captures nest and the innermost one takes the entry, so the outer capture never sees
            // "inner only".
            LogCapture inner;
            Log::Message("inner only");
            EXPECT_TRUE(inner.Contains("inner only"));
        }
        EXPECT_FALSE(log.Contains("inner only"));
    }
    EXPECT_EQ(printed, std::vector<std::string>{"loud"}) << "nothing printed while captured";
}

TEST_F(LogTest, DebugAssertStopsDebugBuildsAndCostsNothingInReleaseBuilds) {
    int evaluated = 0;
    // The side effect shows whether the condition ran at all: evaluated ends as 1 in a debug build
    // and 0 under NDEBUG.
    KV_DEBUG_ASSERT(++evaluated > 0, "never fails");
#ifdef NDEBUG
    EXPECT_EQ(evaluated, 0);
    KV_DEBUG_ASSERT(false, "compiled out");
#else
    EXPECT_EQ(evaluated, 1);
    // The failing assert runs in a child process, so this test goes on after it.
    EXPECT_DEATH(KV_DEBUG_ASSERT(evaluated == 2, "{} checks", evaluated), "1 checks");
#endif
}

}  // namespace
