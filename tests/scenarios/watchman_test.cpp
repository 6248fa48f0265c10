// A watchman walks a route of posts given in scene data, waits at each, and
// runs to a bell when it rings; a delayed call stands him down. Written the
// way game components are: states as methods behind a current-state delegate,
// records for the route, typed messages declared once.
#include <utility>

#include <fmt/format.h>

#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "engine/scene/delegate.h"
#include "engine/scene/record.h"
#include "engine/scene/scene_data.h"
#include "support/engine_fixture.h"
#include "support/message_sink.h"

namespace guard {

using namespace engine;

// The guard messages and their values.
inline const Message<Vector3> kHearNoise{"HearNoise"};
inline const Message<> kAllClear{"AllClear"};
inline const Message<> kRing{"Ring"};

struct Post {
    Ref<Transform> spot;
    float wait = 0.5f;  // s
};

KV_RECORD(Post) { r.Field("spot", &Post::spot).Field("wait", &Post::wait); }

class Watchman : public Component {
    KV_COMPONENT(Watchman, Component)
public:
    std::vector<Post> route;
    float walkSpeed = 2.0f;  // m/s
    float runSpeed = 4.0f;
    float alarmTime = 2.0f;   // s before standing down
    static int alarmsRaised;  // kept across scenes; the engine's reset clears it

    void Start() override { SetState({this, &Watchman::Patrol}); }
    void Update() override { state(); }

    const VoidFunction<Watchman>& current() const { return state; }

private:
    void Patrol() {
        if (route.empty()) return;
        const Post& post = route[next];
        if (!post.spot) {  // a post taken away is skipped
            next = (next + 1) % route.size();
            return;
        }
        if (StepTowards(post.spot->position(), walkSpeed)) {
            waitUntil = Time::time() + post.wait;
            SetState({this, &Watchman::Wait});
        }
    }
    void Wait() {
        if (Time::time() < waitUntil) return;
        next = (next + 1) % route.size();
        SetState({this, &Watchman::Patrol});
    }
    void Alarm() { StepTowards(noise, runSpeed); }

    void HearNoise(const Vector3& where) {
        noise = where;
        ++alarmsRaised;
        if (state == &Watchman::Alarm) CancelInvoke(kAllClear);
        SetState({this, &Watchman::Alarm});
        Invoke(kAllClear, alarmTime);
    }
    void AllClear() { SetState({this, &Watchman::Patrol}); }

    bool StepTowards(const Vector3& target, float speed) {
        transform()->SetPosition(MoveTowards(transform()->position(), target, speed * Time::deltaTime()));
        return Distance(transform()->position(), target) < 1e-3f;
    }
    void SetState(VoidFunction<Watchman> to) {
        Log::Message(fmt::format("{}: {} -> {}", name(), state.stateName(), to.stateName()));
        state = to;
    }

    VoidFunction<Watchman> state;
    std::size_t next = 0;
    float waitUntil = 0.0f;
    Vector3 noise{0.0f};
};

int Watchman::alarmsRaised = 0;

class Bell : public Component {
    KV_COMPONENT(Bell, Component)
public:
    Ref<GameObject> listener;
    float ringAfter = 3.0f;

    void Start() override { Invoke(kRing, ringAfter); }
    void Ring() {
        if (listener) listener->SendMessage(kHearNoise, transform()->position());
    }
};

// The route is walked in order and wraps; the states are named for the log.
KV_REGISTER(Watchman) {
    t.Field("route", &Watchman::route)
        .Field("walkSpeed", &Watchman::walkSpeed)
        .Field("alarmTime", &Watchman::alarmTime)
        .Method(kHearNoise, &Watchman::HearNoise)
        .Method(kAllClear, &Watchman::AllClear)
        .State("Patrol", &Watchman::Patrol)
        .State("Wait", &Watchman::Wait)
        .State("Alarm", &Watchman::Alarm);
    static bool hooked = false;
    if (!std::exchange(hooked, true)) Engine::Get().AddResetHook([] { Watchman::alarmsRaised = 0; });
}
KV_REGISTER(Bell) {
    t.Field("listener", &Bell::listener).Field("ringAfter", &Bell::ringAfter).Method(kRing, &Bell::Ring);
}

class WatchmanTest : public kvtest::EngineTest {
protected:
    Watchman* Load() {
        auto doc = nlohmann::json::parse(R"({"objects": [
            {"name": "Watchman", "id": "w", "components": [{"type": "Watchman", "fields": {
                "route": [{"spot": {"ref": "p1"}, "wait": 0.5}, {"spot": {"ref": "p2"}, "wait": 1.0}]}}]},
            {"name": "Post1", "id": "p1", "position": [4, 0, 0]},
            {"name": "Post2", "id": "p2", "position": [4, 0, 4]},
            {"name": "Bell", "position": [0, 0, 4],
             "components": [{"type": "Bell", "fields": {"listener": {"ref": "w"}}}]}]})");
        LoadContext ctx("watchman");
        EXPECT_TRUE(BuildScene(doc, scene(), ctx));
        return GameObject::Find("Watchman")->GetComponent<Watchman>();
    }
    std::vector<std::string> Transitions() const {
        std::vector<std::string> out;
        for (const auto& e : log.entries())
            if (e.text.starts_with("Watchman: ")) out.push_back(e.text.substr(10));
        return out;
    }
};

TEST_F(WatchmanTest, WalksTheRouteRunsToTheBellAndStandsDown) {
    kvtest::SendRecorder sends;
    Watchman* w = Load();
    Seconds(2.9f);
    EXPECT_EQ(Transitions(), (std::vector<std::string>{"none -> Patrol", "Patrol -> Wait", "Wait -> Patrol"}));
    EXPECT_EQ(w->current().stateName(), "Patrol");

    Seconds(0.2f);  // the bell rings at 3 s
    ASSERT_EQ(sends.sent().size(), 1u);
    EXPECT_EQ(sends.sent()[0], (kvtest::SentMessage{false, "HearNoise", "Watchman", "Vector3", "(0, 0, 4)"}));
    EXPECT_EQ(w->current().stateName(), "Alarm");
    Seconds(1.8f);  // he has reached the bell and stands there
    EXPECT_LT(Distance(w->transform()->position(), Vector3(0, 0, 4)), 1e-3f);
    EXPECT_EQ(Watchman::alarmsRaised, 1);

    Seconds(3.0f);  // stood down at 5 s, back to the second post (4 m at 2 m/s), waiting there
    EXPECT_EQ(Transitions(), (std::vector<std::string>{"none -> Patrol", "Patrol -> Wait", "Wait -> Patrol",
                                                       "Patrol -> Alarm", "Alarm -> Patrol", "Patrol -> Wait"}));
    EXPECT_LT(Distance(w->transform()->position(), Vector3(4, 0, 4)), 1e-3f);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(WatchmanTest, APostThatIsGoneIsSkippedAndStaticsResetBetweenRuns) {
    Watchman* w = Load();
    Destroy(GameObject::Find("Post1"));
    Seconds(2.9f);  // straight to the second post: 5.66 m at 2 m/s
    EXPECT_EQ(w->current().stateName(), "Wait");
    EXPECT_LT(Distance(w->transform()->position(), Vector3(4, 0, 4)), 1e-3f);
    Seconds(0.2f);
    EXPECT_EQ(Watchman::alarmsRaised, 1);
    Engine::Get().Reset();
    EXPECT_EQ(Watchman::alarmsRaised, 0);
}

}  // namespace guard
