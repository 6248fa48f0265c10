// Faults of game code stay inside the callback that made them, and routines
// never outlive the component whose method they run.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/scene/routine.h"
#include "engine/scene/scheduler.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Names under which the Lookout's methods are registered, for calls by name.
const Name kAlarm{"Alarm"}, kRelieve{"Relieve"}, kPatrol{"Patrol"};

// The step in which a Lookout fails (once), by a checked use of a dead handle.
std::string g_failIn;
// Dead handle that Step uses to raise a fault; MakeGone has to renew it after each engine reset.
Ref<GameObject> g_gone;

// Component that records each callback it receives and fails in the one named by g_failIn, so a
// single class can test every step.
class Lookout : public Component {
    KV_COMPONENT(Lookout, Component)
public:
    // Steps in the order they were entered, including the one that failed, because Step records
    // before it throws.
    std::vector<std::string> trail;
    bool sendFromUpdate = false;

    void Step(const char* step) {
        trail.push_back(step);
        if (g_failIn != step) return;
        // Cleared before the fault, because the throw on the next line skips the rest. Otherwise
        // the step would fail again in every frame.
        g_failIn.clear();
        g_gone->SetName("never");
        // Reached only if using the dead handle did not throw; the test checks that this entry is
        // absent.
        trail.push_back("after the fault");
    }
    void Awake() override { Step("Awake"); }
    void OnEnable() override { Step("OnEnable"); }
    void Start() override { Step("Start"); }
    void FixedUpdate() override { Step("FixedUpdate"); }
    void Update() override {
        Step("Update");
        // Sends a message from inside Update, so that one guarded callback runs within another.
        if (sendFromUpdate) SendMessage(kAlarm);
    }
    void LateUpdate() override { Step("LateUpdate"); }
    void OnGUI() override { Step("OnGUI"); }
    void OnDisable() override { Step("OnDisable"); }
    void OnDestroy() override { Step("OnDestroy"); }
    void Alarm() { Step("Alarm"); }
    void Relieve() { Step("Relieve"); }
    // Fails after the first wait, when the scheduler has resumed it. The entry after the second
    // wait would show that a failed routine was resumed again.
    Routine Patrol() {
        co_await NextFrame{};
        Step("Patrol");
        co_await NextFrame{};
        trail.push_back("patrol goes on");
    }
};

// Another object's frame, which must go on whatever the Lookout does.
class Witness : public Component {
    KV_COMPONENT(Witness, Component)
public:
    int updates = 0;
    int lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

// SendMessage and Invoke find their target through these names.
KV_REGISTER(Lookout) {
    t.Method(kAlarm, &Lookout::Alarm).Method(kRelieve, &Lookout::Relieve).Method(kPatrol, &Lookout::Patrol);
}
KV_REGISTER(Witness) {}

class FaultsTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeGone();
    }
    void TearDown() override {
        g_gone = nullptr;
        g_failIn.clear();
        EngineTest::TearDown();
    }
    void MakeGone() {
        GameObject* gone = Create("Gone");
        // The handle is taken while the object is still alive; the frame below then makes it dead
        // rather than empty.
        g_gone = gone;
        Destroy(gone);
        Frames(1);
    }
};

// TryGet reports a gone or empty handle as null, while -> and * throw DeadReference. The message
// tells a handle whose object died from one that was never set.
TEST_F(FaultsTest, CheckedHandlesThrowOnlyWhenTheObjectIsGone) {
    GameObject* go = Create("Here");
    Ref<GameObject> here(go), empty;
    EXPECT_EQ(here.Get(), go);
    EXPECT_EQ(here->name(), "Here");
    EXPECT_EQ(g_gone.TryGet(), nullptr);
    EXPECT_FALSE(g_gone);
    EXPECT_EQ(empty.TryGet(), nullptr);
    EXPECT_THROW(g_gone->name(), DeadReference);
    EXPECT_THROW(*empty, DeadReference);
    try {
        g_gone.Get();
    } catch (const DeadReference& e) {
        EXPECT_STREQ(e.what(), "dead reference");
    }
    try {
        empty.Get();
    } catch (const DeadReference& e) {
        EXPECT_STREQ(e.what(), "empty reference");
    }
}

// One fault in each step: one error naming the object, the class and the
// step; the frame goes on for everyone, the failing component included.
TEST_F(FaultsTest, AFaultInAnyStepIsOneErrorAndTheFrameGoesOn) {
    struct Case {
        const char* failIn;
        std::function<void(Lookout&)> act;
        const char* reported;  // the step as the error names it
        bool stillRuns;        // the Lookout's own later frames go on
    };
    // Shared by the steps that ordinary frames reach without further help.
    auto frames = [this](Lookout&) { Frames(3); };
    const Case cases[] = {
        {"Awake", frames, "Awake", true},
        {"OnEnable", frames, "OnEnable", true},
        {"Start", frames, "Start", true},
        {"FixedUpdate", frames, "FixedUpdate", true},
        {"Update", frames, "Update", true},
        {"LateUpdate", frames, "LateUpdate", true},
        {"OnGUI", frames, "OnGUI", true},
        {"OnDisable",
         [this](Lookout& s) {
             // One normal frame comes first, so the component is up and running before its object
             // is switched off.
             Frames(1);
             s.gameObject()->SetActive(false);
             Frames(2);
         },
         "OnDisable", false},
        {"OnDestroy",
         [this](Lookout& s) {
             Frames(1);
             Destroy(s.gameObject());
             Frames(2);
         },
         "OnDestroy", false},
        {"Alarm",
         [&](Lookout& s) {
             Frames(1);
             s.gameObject()->SendMessage(kAlarm);
             Frames(2);
         },
         "SendMessage Alarm", true},
        {"Alarm",
         [&](Lookout& s) {
             // The fault is caught by the SendMessage inside Update, so the error names the
             // message and Update itself is not reported.
             s.sendFromUpdate = true;
             Frames(3);
         },
         "SendMessage Alarm", true},
        {"Relieve",
         [&](Lookout& s) {
             // The short delay comes due within the three frames that follow.
             s.Invoke(kRelieve, 0.01f);
             Frames(3);
         },
         "Invoke Relieve", true},
        {"Patrol",
         [&](Lookout& s) {
             s.StartCoroutine(s.Patrol());
             Frames(3);
         },
         "routine", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failIn + std::string(" / ") + c.reported);
        // The order matters: the reset clears the world, MakeGone then needs a frame of its own,
        // and the log is emptied last so that only this case is counted.
        Engine::Get().Reset();
        MakeGone();
        log.Clear();
        auto* witness = Create("Post")->AddComponent<Witness>();
        // Armed before the Lookout is added, so that a step running as part of AddComponent can
        // fail too.
        g_failIn = c.failIn;
        Ref<Lookout> sentry(Create("Guard (2)")->AddComponent<Lookout>());
        // Counted from here because the setup has already run frames; the witness must have been
        // updated in every frame since.
        const int64_t before = Time::frameCount();
        c.act(*sentry);
        const int64_t ran = Time::frameCount() - before;

        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Error, fmt::format("{} of Lookout on 'Guard (2)': dead reference", c.reported)),
                  1u)
            << log.Dump();
        EXPECT_EQ(witness->updates, ran);
        EXPECT_EQ(witness->lateUpdates, ran);
        // In the other cases the object has been deactivated or destroyed, so there are no later
        // steps to look for.
        if (c.stillRuns) {
            ASSERT_TRUE(sentry);
            const auto& t = sentry->trail;
            EXPECT_EQ(std::count(t.begin(), t.end(), "after the fault"), 0);
            // OnGUI comes last in a frame, so finding it at the end means the last frame ran
            // through to its final step.
            EXPECT_EQ(t.back(), "OnGUI") << "its later steps still run";
            EXPECT_EQ(std::count(t.begin(), t.end(), "patrol goes on"), 0) << "a failed routine is ended";
        }
        // Whatever the case, no routine may be left behind, the failed Patrol included.
        EXPECT_EQ(Engine::Get().scheduler().routineCount(), 0u);
    }
}

// A routine of another component's method, started by a commander.
class Scout : public Component {
    KV_COMPONENT(Scout, Component)
public:
    // Starts with one entry so that back() is valid on the first step; each resumed frame then
    // adds one.
    std::vector<int> legs = {0};
    Routine Walk() {
        // Never finishes by itself, so it ends only when the scheduler ends it.
        for (;;) {
            co_await NextFrame{};
            legs.push_back(legs.back() + 1);
        }
    }
};

class Commander : public Component {
    KV_COMPONENT(Commander, Component)
public:
    Ref<Scout> scout;
    RoutineHandle walk;
    // The Commander starts the routine, but its body works on the Scout's members. It therefore
    // depends on both components being alive.
    void Start() override { walk = StartCoroutine(scout->Walk()); }
};

KV_REGISTER(Scout) {}
KV_REGISTER(Commander) {}

TEST_F(FaultsTest, ARoutineOfAnotherComponentsMethodEndsWhenThatComponentDies) {
    auto* scout = Create("Scout")->AddComponent<Scout>();
    auto* commander = Create("Hq")->AddComponent<Commander>();
    // Set before the first frame, because Start goes through this handle.
    commander->scout = scout;
    Frames(3);
    // The initial entry plus at least two steps in three frames.
    EXPECT_GE(scout->legs.size(), 3u);
    EXPECT_EQ(Engine::Get().scheduler().routineCount(), 1u);

    // Deactivating the scout leaves the commander's routine running.
    scout->gameObject()->SetActive(false);
    const std::size_t legs = scout->legs.size();
    Frames(1);
    // One frame adds exactly one leg, so the routine kept its pace while its Scout was inactive.
    EXPECT_EQ(scout->legs.size(), legs + 1);
    scout->gameObject()->SetActive(true);

    Destroy(scout->gameObject());
    Frames(3);  // freed at the end of the first: the sanitizer build sees any later touch
    EXPECT_EQ(Engine::Get().scheduler().routineCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "A routine of Commander on 'Hq' ended: the Scout whose method it runs was destroyed"),
              1u)
        << log.Dump();
    // Ending the routine this way is expected behaviour, reported as a warning and not as a fault.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

// Image effects are game code too: a failed one is left out, the next still runs.
class Smudge : public ImageEffect {
    KV_COMPONENT(Smudge, ImageEffect)
public:
    int runs = 0;
    void OnRenderImage(const RenderTexture& source, RenderTexture& destination) override {
        // Counted before the possible fault, so runs shows attempts and not successes.
        ++runs;
        if (fails) g_gone->SetName("never");
        ImageEffect::OnRenderImage(source, destination);
    }
    bool fails = false;
};

KV_REGISTER(Smudge) {}

TEST_F(FaultsTest, AFailedImageEffectIsLeftOutAndTheNextOneRuns) {
    GameObject* eye = Create("Eye");
    eye->AddComponent<Camera>();
    // Added before the good effect, so the failure comes first and the second has to run after it.
    auto* bad = eye->AddComponent<Smudge>();
    auto* good = eye->AddComponent<Smudge>();
    bad->fails = true;
    Frames(2);
    EXPECT_EQ(bad->runs, 2);
    EXPECT_EQ(good->runs, 2);
    // Two frames give two errors: a failing effect is left out of that frame only and is tried
    // again in the next.
    EXPECT_EQ(log.Count(LogLevel::Error, "OnRenderImage of Smudge on 'Eye': dead reference"), 2u) << log.Dump();
}

}  // namespace
