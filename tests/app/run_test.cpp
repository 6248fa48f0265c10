#include "app/run.h"

#include "engine/scene/field_codec.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using korvane::app::Options;

// Stops the game's clock, as the pause menu does.
class Pauser : public Component {
    KV_COMPONENT(Pauser, Component)
public:
    void Update() override {
        if (Time::time() >= 1.0f) Time::SetTimeScale(0);
    }
};

KV_REGISTER(Pauser) {}

class RunTest : public kvtest::EngineTest {};

TEST_F(RunTest, SecondsOfAPausedGameEndByTheFrameBound) {
    Create("Menu")->AddComponent<Pauser>();
    Options o;
    o.seconds = 2.0f;
    o.frameTime = 0.25f;
    // Eight frames at full speed; the clock stops at 1 s, so the bound of ten times that ends it.
    EXPECT_EQ(korvane::app::Run(o), 80);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the game has paused or slowed its clock")) << log.Dump();

    // A running clock ends at the seconds asked, a long frame counted at the cap.
    Engine::Get().Reset();
    log.Clear();
    o.frameTime = 1.0f;
    EXPECT_EQ(korvane::app::Run(o), 6);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
}

TEST_F(RunTest, FrameTimesThatNeverAddUpAreRefused) {
    for (const char* value : {"1e-30", "0.00001", "0", "-1", "nan", "inf", "1e39", "1e8"}) {
        std::string error;
        EXPECT_FALSE(korvane::app::ParseOptions({"--frame-time", value}, error)) << value;
        EXPECT_EQ(error, std::string("--frame-time takes 0.0001 to 10000000 seconds, not \"") + value + "\"");
    }
    std::string error;
    auto o = korvane::app::ParseOptions({"--frame-time", "0.0001"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FLOAT_EQ(o->frameTime, 0.0001f);
}

}  // namespace
