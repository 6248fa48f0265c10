/*
 * Runs components through the engine and compares what they wrote down with the order expected.
 * The first half follows creation, messages, deferred destruction, immediate loads and scene
 * files; the second follows delayed calls and routines as Frames and Seconds move time on. Probe
 * writes to one static list that outlives a test, so its fixture clears it, while Recorder writes
 * to a list its fixture owns and must be handed that list before its first call. Messages, delayed
 * calls by name and scene files reach a member through the name it was registered under.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scheduler.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// Writes label and event to the trace at each callback. The label is read at the moment of the
// call, so a label set late shows only in later entries.
class Probe : public Component {
    KV_COMPONENT(Probe, Component)
public:
    std::string label = "probe";
    int hits = 0;
    Ref<GameObject> friendObject;
    Ref<Probe> friendProbe;

    void Awake() override { Trace().push_back(label + ".Awake"); }
    void OnEnable() override { Trace().push_back(label + ".OnEnable"); }
    void Start() override { Trace().push_back(label + ".Start"); }
    void Update() override { Trace().push_back(label + ".Update"); }
    void OnDisable() override { Trace().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Trace().push_back(label + ".OnDestroy"); }

    void Hit() {
        ++hits;
        Trace().push_back(label + ".Hit");
    }
    void Damage(float amount) { Trace().push_back(label + ".Damage " + std::to_string(static_cast<int>(amount))); }
    // Writes its first entry before it suspends, so a test can tell a routine that started from
    // one that also finished.
    Routine Wait() {
        Trace().push_back(label + ".Wait begin");
        co_await WaitForSeconds(0.5f);
        Trace().push_back(label + ".Wait end");
    }
    // Sends its own name back to its object with no end condition; only the engine's limit on
    // nesting stops it.
    void Echo() { SendMessage(Name("Echo")); }
    // Run as a delayed call itself, it schedules Hit from inside a frame, which is the case the
    // zero delay test needs.
    void Chain() { Invoke(Name("Hit"), 0.0f); }
};

class LatePriority : public Probe {
    KV_COMPONENT(LatePriority, Probe)
};

// Field names here are the keys a scene file uses. Wait is registered like the plain handlers
// although it returns a Routine, and sending its name starts that routine.
KV_REGISTER(Probe) {
    t.Field("label", &Probe::label)
        .Field("hits", &Probe::hits)
        .Field("friendObject", &Probe::friendObject)
        .Field("friendProbe", &Probe::friendProbe)
        .Method(Name("Hit"), &Probe::Hit)
        .Method(Name("Damage"), &Probe::Damage)
        .Method(Name("Wait"), &Probe::Wait)
        .Method(Name("Echo"), &Probe::Echo)
        .Method(Name("Chain"), &Probe::Chain);
}

// The higher order puts it after a plain Probe, whatever their order in the scene file.
KV_REGISTER(LatePriority) { t.ExecutionOrder(100); }

// Must be set before a NowLoader is activated, since its callbacks read the path from here and
// append to the results below.
std::filesystem::path g_nowLoaderFile;
std::vector<bool> g_nowLoaderResults;

// Replaces the scene at once from its first step.
class NowLoader : public Component {
    KV_COMPONENT(NowLoader, Component)
public:
    // Only an object named Creation tries the load here, so one class serves both the creation
    // case and the frame case.
    void Awake() override {
        if (gameObject()->name() == "Creation")
            g_nowLoaderResults.push_back(SceneManager::LoadSceneFile(g_nowLoaderFile));
    }
    void Update() override {
        // One try per component: without the flag each further frame would add a result and an
        // error.
        if (!tried) g_nowLoaderResults.push_back(SceneManager::LoadSceneFile(g_nowLoaderFile));
        tried = true;
    }
    bool tried = false;
};

KV_REGISTER(NowLoader) {}

class LifecycleTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Trace().clear();
    }
    // On an active object Awake and OnEnable run inside AddComponent, before the label is set, and
    // are traced as "probe". Tests that compare the whole trace clear it afterwards or add the
    // probe to an inactive object.
    Probe* AddProbe(GameObject* go, const std::string& label) {
        auto* p = go->AddComponent<Probe>();
        p->label = label;
        return p;
    }
};

TEST_F(LifecycleTest, CreationRunsInsideActivationAndStartBeforeFirstUpdate) {
    GameObject* go = Create("A");
    // Deactivated before the component is added, so Awake is held back until the activation below.
    go->SetActive(false);
    AddProbe(go, "a");
    EXPECT_TRUE(Trace().empty());
    go->SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Trace().clear();
    Frames(2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, NamedMessagesAndReceiverRequirement) {
    GameObject* go = Create("A");
    auto* p = AddProbe(go, "a");
    Trace().clear();
    go->SendMessage(Name("Hit"));
    go->SendMessage(Name("Damage"), 5.0f);
    go->SendMessage(Name("Hit"), 3.0f);  // parameterless handler called without the value
    EXPECT_EQ(p->hits, 2);
    // Entry 0 is the first Hit, so the Damage call is entry 1 and the Hit sent with a value is
    // entry 2.
    EXPECT_EQ(Trace()[1], "a.Damage 5");
    go->SendMessage(Name("Damage"), 5);  // an int where a float is taken: refused, said plainly
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Failed to call function Damage of class Probe: it takes float and was given int"))
        << log.Dump();
    log.Clear();
    go->SendMessage(Name("Nobody"), SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    go->SendMessage(Name("Nobody"));
    EXPECT_EQ(log.Count(LogLevel::Error, "SendMessage Nobody has no receiver!"), 1u);
    // An inactive object takes no messages: hits stays at 2 and the send counts as one without a
    // receiver.
    go->SetActive(false);
    go->SendMessage(Name("Hit"));
    EXPECT_EQ(p->hits, 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "SendMessage Hit has no receiver!"), 1u);
}

TEST_F(LifecycleTest, MessageRecursionIsCutWithAnError) {
    GameObject* go = Create("A");
    AddProbe(go, "a");
    go->SendMessage(Name("Echo"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nested"));
}

TEST_F(LifecycleTest, RoutineHandlerAndDeactivationStopsIt) {
    GameObject* go = Create("A");
    AddProbe(go, "a");
    Trace().clear();
    go->SendMessage(Name("Wait"));
    // The routine runs up to its first wait inside the send, with no frame in between.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.Wait begin"}));
    Seconds(0.6f);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a.Wait end"), 1);
    Trace().clear();
    go->SendMessage(Name("Wait"));
    // Deactivation ends the routine for good. Being active again for 1 s, twice the 0.5 s wait,
    // doesn't resume it.
    go->SetActive(false);
    go->SetActive(true);
    Seconds(1.0f);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a.Wait end"), 0);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadNone) {
    GameObject* go = Create("A");
    auto* p = AddProbe(go, "a");
    Ref<Probe> handle(p);
    Ref<GameObject> goHandle(go);
    Destroy(go);
    EXPECT_TRUE(handle);  // until the end of the frame
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(goHandle);
    EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, DestructionTakesTheHierarchyAtTheEndOfTheFrameAndRunsOncePerComponent) {
    GameObject* a = Create("A");
    auto* pa = AddProbe(a, "a");
    // The component is marked twice, by itself and through its object, and must still get
    // OnDestroy once.
    Destroy(pa);
    Destroy(a);
    Frames(1);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a.OnDestroy"), 1);

    // Taken out of a destroyed parent in that frame: it lives on and can still
    // be activated and destroyed. Put under it: it goes with it.
    GameObject* parent = Create("Parent");
    GameObject* kept = Create("Kept", parent->transform());
    // Kept inactive so that its Awake hasn't run yet; the activation after the parent is gone can
    // then show a full life from the start.
    kept->SetActive(false);
    AddProbe(kept, "kept");
    GameObject* joined = Create("Joined");
    AddProbe(joined, "joined");
    Ref<GameObject> keptRef(kept), joinedRef(joined);
    Destroy(parent);
    kept->transform()->SetParent(nullptr);
    joined->transform()->SetParent(parent->transform());
    Trace().clear();
    Frames(1);
    ASSERT_TRUE(keptRef);
    EXPECT_FALSE(kept->destroying());
    EXPECT_FALSE(joinedRef);
    // A marked object still gets its Start and Update in that frame, as destruction comes at its
    // end. Nothing of kept appears because it is inactive.
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"joined.Start", "joined.Update", "joined.OnDisable", "joined.OnDestroy"}));
    Trace().clear();
    kept->SetActive(true);
    Destroy(kept);
    Frames(1);
    EXPECT_FALSE(keptRef);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"kept.Awake", "kept.OnEnable", "kept.Start", "kept.Update",
                                                 "kept.OnDisable", "kept.OnDestroy"}));
}

TEST_F(LifecycleTest, AnImmediateLoadIsRefusedWhileTheSceneRuns) {
    auto dir = kvtest::MakeTempDir("scene");
    std::ofstream(dir / "Other.scene.json") << R"({"objects": [{"name": "Other"}]})";
    g_nowLoaderFile = dir / "Other.scene.json";
    g_nowLoaderResults.clear();
    // From a frame step, and from a creation step outside any frame.
    Create("Frame")->AddComponent<NowLoader>();
    Frames(1);
    GameObject* inactive = Create("Creation");
    inactive->SetActive(false);
    inactive->AddComponent<NowLoader>();
    inactive->SetActive(true);
    // The first result comes from the Update of Frame, the second from the Awake that SetActive
    // runs outside a frame. Creation never gets to its Update, as no frame follows.
    EXPECT_EQ(g_nowLoaderResults, (std::vector<bool>{false, false}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can't be loaded at once while the scene is running")) << log.Dump();
    // A refused load must leave the current scene as it was.
    EXPECT_NE(GameObject::Find("Frame"), nullptr);
    // Outside the frame it loads.
    EXPECT_TRUE(SceneManager::LoadSceneFile(g_nowLoaderFile));
    EXPECT_NE(GameObject::Find("Other"), nullptr);
}

TEST_F(LifecycleTest, DelayedCallsOrderCancelAndTimeScale) {
    GameObject* a = Create("A");
    GameObject* b = Create("B");
    auto* pa = AddProbe(a, "a");
    auto* pb = AddProbe(b, "b");
    // Chain runs in the first frame and schedules Hit there; Hit waits for the second, so hits
    // reads 0 and then 1.
    pa->Invoke(Name("Chain"), 0.0f);
    Frames(1);
    EXPECT_EQ(pa->hits, 0);  // a zero delay scheduled inside a frame runs on a later one
    Frames(1);
    EXPECT_EQ(pa->hits, 1);
    pa->Invoke(Name("Hit"), 1.0f);
    pb->Invoke(Name("Hit"), 1.0f);
    // Without a name it drops all delayed calls of this component, but not those of pb.
    pa->CancelInvoke();
    EXPECT_FALSE(pa->IsInvoking(Name("Hit")));
    EXPECT_TRUE(pb->IsInvoking(Name("Hit")));
    pb->SetEnabled(false);
    Seconds(1.1f);
    EXPECT_EQ(pa->hits, 1);
    EXPECT_EQ(pb->hits, 1);  // disabled components still get their calls

    Time::SetTimeScale(0.01f);
    // At scale 0.01 a delay of 0.01 s takes 1 s of real time, about 60 frames: 30 are too few, 70
    // in all are enough.
    pa->Invoke(Name("Hit"), 0.01f);
    Frames(30);  // half a second of real time is 0.005 s of game time
    EXPECT_EQ(pa->hits, 1);
    Frames(40);
    EXPECT_EQ(pa->hits, 2);
}

TEST_F(LifecycleTest, PriorityOrdersCreationAcrossALoad) {
    auto dir = kvtest::MakeTempDir("scene");
    {
        std::ofstream f(dir / "Test.scene.json");
        f << R"({"objects": [
            {"name": "Late", "components": [{"type": "LatePriority", "fields": {"label": "late"}}]},
            {"name": "Early", "id": "early", "components": [{"type": "Probe", "id": "ep",
                "fields": {"label": "early", "friendObject": {"ref": "early"}, "friendProbe": {"ref": "ep"},
                           "hits": "many", "bogus": 1}}]},
            {"name": "X", "components": [{"type": "NoSuchType"}]}
        ]})";
    }
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "Test.scene.json"));
    // Late stands first in the file but comes second here. The labels already read early and late,
    // so fields are filled in before Awake.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"}));
    Trace().clear();
    Frames(1);
    EXPECT_EQ(Trace()[0], "early.Start");
    EXPECT_EQ(Trace()[1], "late.Start");
    auto* early = GameObject::Find("Early")->GetComponent<Probe>();
    // Both references name ids in the same file, here the object and the component that hold them.
    EXPECT_EQ(early->friendObject.get(), early->gameObject());
    EXPECT_EQ(early->friendProbe.get(), early);
    EXPECT_EQ(early->hits, 0);
    // One each for the text given to the int field hits, the unknown field bogus and the unknown
    // type NoSuchType. None stops the load, and hits keeps its default 0.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u) << log.Dump();
}

}  // namespace

namespace {

class Recorder : public engine::Component {
    KV_COMPONENT(Recorder, engine::Component)
public:
    // Not owned and not checked: it must be set before any method runs, which Make does.
    std::vector<std::string>* out = nullptr;
    void A() { out->push_back(name() + ".A"); }
    void B() { out->push_back(name() + ".B"); }
    void C() { out->push_back(name() + ".C"); }
    // The first tick is written as the routine starts and one more in each frame after it. It also
    // suspends after the last tick, so it ends one frame later.
    engine::Routine Tick(int count = 3) {
        for (int i = 0; i < count; ++i) {
            out->push_back(name() + ".tick" + std::to_string(i));
            co_await engine::NextFrame{};
        }
    }
};

KV_REGISTER(Recorder) {
    t.Method(Name("A"), &Recorder::A).Method(Name("B"), &Recorder::B).Method(Name("C"), &Recorder::C);
}

class SchedulerTest : public kvtest::EngineTest {
protected:
    // Recorders made here share one list, which shows the order of calls across objects.
    Recorder* Make(const std::string& name) {
        auto* r = Create(name)->AddComponent<Recorder>();
        r->out = &calls;
        return r;
    }
    std::vector<std::string> calls;
};

TEST_F(SchedulerTest, DueTimeThenSchedulingOrderAndDuplicatesAllFire) {
    Recorder* x = Make("x");
    Recorder* y = Make("y");
    x->Invoke(Name("B"), 0.2f);
    y->Invoke(Name("A"), 0.1f);
    x->Invoke(Name("A"), 0.1f);
    x->Invoke(Name("A"), 0.1f);
    y->Invoke(Name("C"), 0.2f);
    Seconds(0.5f);
    // At 0.1 s the order is that of the Invoke calls, so y comes before x although x was made
    // first. The same holds at 0.2 s, where x.B was scheduled before y.C.
    EXPECT_EQ(calls, (std::vector<std::string>{"y.A", "x.A", "x.A", "x.B", "y.C"}));
}

TEST_F(SchedulerTest, CancelByNameAndUnknownNamesAreReportedAtOnce) {
    Recorder* x = Make("x");
    x->Invoke(Name("A"), 0.1f);
    x->Invoke(Name("B"), 0.1f);
    x->CancelInvoke(Name("A"));
    EXPECT_TRUE(x->IsInvoking());
    EXPECT_FALSE(x->IsInvoking(Name("A")));
    x->Invoke(Name("Missing"), 0.1f);
    // Reported by Invoke itself, before any time has passed.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Recorder.Missing couldn't be called"));
    Seconds(0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"x.B"}));
    EXPECT_FALSE(x->IsInvoking());
}

TEST_F(SchedulerTest, InactiveObjectsStillGetCallsButDestroyedOnesDoNot) {
    Recorder* x = Make("x");
    Recorder* y = Make("y");
    x->Invoke(Name("A"), 0.1f);
    y->Invoke(Name("A"), 0.1f);
    x->gameObject()->SetActive(false);
    // Takes effect at the end of the first frame, well before the call falls due at 0.1 s.
    engine::Destroy(y->gameObject());
    Seconds(0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"x.A"}));
}

TEST_F(SchedulerTest, DestroyAfterAGameTimeDelay) {
    Recorder* x = Make("x");
    engine::Ref<engine::GameObject> handle(x->gameObject());
    engine::Destroy(x->gameObject(), 1.0f);
    engine::Time::SetTimeScale(0.5f);
    // The two spans, 0.9 s and then 1.1 s in all, lie on either side of the 1 s delay.
    Seconds(0.9f);
    EXPECT_TRUE(handle);
    Seconds(0.2f);
    EXPECT_FALSE(handle);
}

TEST_F(SchedulerTest, RoutineOwnedByTheStarterEndsWithIt) {
    Recorder* starter = Make("s");
    Recorder* target = Make("t");
    // The target's routine, started (and so owned) by the starter.
    starter->StartCoroutine(target->Tick(100));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"t.tick0", "t.tick1"}));
    engine::Destroy(starter->gameObject());
    Frames(1);  // the destruction takes effect at the end of this frame
    Frames(3);
    // The starter's last frame still resumes the routine once, adding tick2 before the
    // destruction. With 100 ticks asked for, it can't have ended by itself, and its target is
    // still alive.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(engine::Engine::Get().scheduler().routineCount(), 0u);
}

TEST_F(SchedulerTest, StoppingAllRoutinesLeavesDelayedCallsAndTheOtherWayRound) {
    Recorder* x = Make("x");
    x->StartCoroutine(x->Tick());
    x->Invoke(Name("A"), 0.05f);
    x->CancelInvoke();
    // Five frames outlast both the three ticks and the 0.05 s delay, so a missing x.A means it was
    // cancelled, not that it is still to come.
    Frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"x.tick0", "x.tick1", "x.tick2"}));
    calls.clear();
    x->StartCoroutine(x->Tick());
    x->Invoke(Name("A"), 0.05f);
    x->StopAllCoroutines();
    Frames(5);
    // Only tick0 is there, written by StartCoroutine before the stop; the delayed call is
    // untouched.
    EXPECT_EQ(calls, (std::vector<std::string>{"x.tick0", "x.A"}));
}

TEST_F(SchedulerTest, StaleHandlesStayNoneWhenObjectsAreMadeAgain) {
    engine::Ref<engine::GameObject> old(Create("A"));
    engine::Destroy(old.get());
    Frames(1);
    for (int i = 0; i < 50; ++i) Create("B");  // memory is reused
    // The handle must read none, not lead to one of the new objects.
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
}

}  // namespace
