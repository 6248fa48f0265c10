#include <vector>

#include "engine/scene/field_codec.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

struct Reading {
    float time, deltaTime;
    bool operator==(const Reading&) const = default;
};

std::vector<Reading> g_fixed;

class FixedProbe : public Component {
    KV_COMPONENT(FixedProbe, Component)
public:
    void FixedUpdate() override { g_fixed.push_back({Time::time(), Time::deltaTime()}); }
};

KV_REGISTER(FixedProbe) {}

// Stands for the physics: its callbacks run inside the fixed step too.
class FixedSystem : public System {
public:
    void OnFixedStep(float) override { readings.push_back({Time::time(), Time::deltaTime()}); }
    std::vector<Reading> readings;
};

class FrameClockTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_fixed.clear();
        Engine::Get().AddSystem(&system, SystemRank::Physics);
        Create("P")->AddComponent<FixedProbe>();
        Time::SetFixedDeltaTime(0.125f);  // exact in binary: the readings compare exactly
    }
    void TearDown() override {
        Engine::Get().RemoveSystem(&system);
        EngineTest::TearDown();
    }
    FixedSystem system;
};

TEST_F(FrameClockTest, FixedStepsReadTheFixedClock) {
    Engine::Get().Step(0.25f);  // two steps a frame
    Engine::Get().Step(0.25f);
    const std::vector<Reading> expected{{0.125f, 0.125f}, {0.25f, 0.125f}, {0.375f, 0.125f}, {0.5f, 0.125f}};
    EXPECT_EQ(g_fixed, expected);
    EXPECT_EQ(system.readings, expected);
    // Outside the step the frame clock again.
    Time::SetTimeScale(0.5f);
    Engine::Get().Step(0.25f);
    EXPECT_EQ(Time::time(), 0.625f);
    EXPECT_EQ(Time::deltaTime(), 0.125f);
}

TEST_F(FrameClockTest, ALongFrameAdvancesTheGameByTheCapAtMost) {
    Time::SetFixedDeltaTime(0.02f);
    Engine::Get().Step(2.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::time(), Time::maximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);  // real time is what it was
    EXPECT_EQ(g_fixed.size(), 16u);                    // 1/3 s of 0.02 s steps
    // The cap is taken before the time scale.
    g_fixed.clear();
    Time::SetTimeScale(0.5f);
    Engine::Get().Step(2.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime() * 0.5f);
    EXPECT_EQ(g_fixed.size(), 9u);
}

}  // namespace
