// A whole scene through the game's loop: a runner finds its way round a wall
// on the navigation mesh, walks into a trigger, hears about it by message,
// waits in a routine and is destroyed later. Seeded runs repeat exactly, and
// as recorded.
#include <cmath>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "engine/base/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

const Name kArrive{"Arrive"};

std::string g_story;

class Runner : public Component {
    KV_COMPONENT(Runner, Component)
public:
    Ref<Transform> goal;

    void Start() override {
        auto* agent = GetComponent<NavMeshAgent>();
        // Somewhere in the goal zone, chosen by the one seeded generator.
        Vector3 target = goal->position() + Vector3(Random::Range(-1.0f, 1.0f), -1.0f, 0.0f);
        agent->SetDestination(target);
    }
    Routine Arrive() {
        const Vector3 p = transform()->position();
        g_story += fmt::format("arrived {:.2f} at {:.3f} {:.3f} {:.3f};", Time::time(), p.x, p.y, p.z);
        GetComponent<NavMeshAgent>()->Stop();
        co_await WaitForSeconds(1.0f);
        g_story += fmt::format("rested {:.2f};", Time::time());
        engine::Destroy(gameObject(), 2.0f);
    }
    void OnDestroy() override { g_story += fmt::format("gone {:.2f};", Time::time()); }
};

class GoalZone : public Component {
    KV_COMPONENT(GoalZone, Component)
public:
    void OnTriggerEnter(Collider* other) override {
        if (!other->CompareTag("Gangster")) return;
        other->gameObject()->SendMessage(kArrive);
    }
};

KV_REGISTER(Runner) { t.Field("goal", &Runner::goal).Method(kArrive, &Runner::Arrive); }
KV_REGISTER(GoalZone) {}

class CourtyardTest : public kvtest::EngineTest {
protected:
    std::string Play(uint64_t seed) {
        Engine::Get().Reset();
        Random::Seed(seed);
        g_story.clear();
        EXPECT_TRUE(SceneManager::LoadSceneFile(kvtest::DataDir() / "scenes/courtyard.scene.json")) << log.Dump();
        Seconds(12.0f);
        return g_story;
    }
};

TEST_F(CourtyardTest, TheRunnerGoesRoundTheWallReachesTheGoalAndLeaves) {
    std::string story = Play(1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << log.Dump();
    // 16 m in a straight line; round the 16 m wall it is more than 20 m at 4 m/s.
    float arrived = 0, rested = 0, gone = 0;
    ASSERT_EQ(std::sscanf(story.c_str(), "arrived %f at %*f %*f %*f;rested %f;gone %f;", &arrived, &rested, &gone), 3)
        << story;
    EXPECT_GT(arrived, 5.0f);
    EXPECT_LT(arrived, 9.0f);
    EXPECT_NEAR(rested - arrived, 1.0f, 0.02f);
    EXPECT_NEAR(gone - rested, 2.0f, 0.02f);
    EXPECT_EQ(GameObject::Find("Runner"), nullptr);
}

TEST_F(CourtyardTest, ASeededRunRepeatsExactly) {
    std::string first = Play(42);
    std::string second = Play(42);
    EXPECT_EQ(first, second);
    // Recorded from a run: a change of behaviour between versions shows here.
    // Record it again only for a change that was meant.
    EXPECT_EQ(first, "arrived 5.64 at -1.890 0.001 6.957;rested 6.65;gone 8.65;");
}

}  // namespace
