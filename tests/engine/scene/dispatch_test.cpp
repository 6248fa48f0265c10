// The four loops that hand one event to several receivers (named messages,
// physics events, clip events, UI listeners) share one rule for receivers
// switched off by an earlier one, and contain a receiver's fault alike.
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/anim/animation.h"
#include "engine/physics/physics.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_event.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Labels in the order their receivers ran. It is shared by all Hearers, so Run clears it before
// each dispatch.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

const Name kPing{"Ping"}, kWave{"Wave"};
// Handle to a destroyed object; using it through -> is how a receiver makes its fault.
Ref<GameObject> g_gone;

// Test receiver that both the named message and the trigger callback lead to Hear, so every loop
// leaves the same kind of trace.
class Hearer : public Component {
    KV_COMPONENT(Hearer, Component)
public:
    std::string label;
    std::function<void(Hearer&)> onHear;

    void Hear() {
        // An empty label marks a filler receiver: it takes part in the dispatch but records
        // nothing.
        if (label.empty()) return;
        // Recorded before onHear runs, so a receiver that then fails still counts as having heard.
        Heard().push_back(label);
        if (onHear) onHear(*this);
    }
    void Ping() { Hear(); }
    void OnTriggerEnter(Collider*) override { Hear(); }
};

// Registers Ping by name, which the message, the clip event and the scene-bound UI call use to
// reach it.
KV_REGISTER(Hearer) { t.Method(kPing, &Hearer::Ping); }

enum class Loop { Message, MessageToMany, Trigger, ClipEvent, UiSceneBound, UiRunTime };

class DispatchTest : public kvtest::EngineTest {
protected:
    void TearDown() override {
        g_gone = nullptr;
        EngineTest::TearDown();
    }

    // "Crowd" with receivers A, B, C in that order; C is switched off before
    // the dispatch. `first` is what A does when it hears.
    void Run(Loop loop, const std::function<void(Hearer&)>& first) {
        // Each run starts from an empty world, since the previous one may have left Crowd inactive
        // or its receivers disabled.
        Engine::Get().Reset();
        Heard().clear();
        GameObject* gone = Create("Gone");
        g_gone = gone;
        Destroy(gone);
        // Destruction takes effect at the end of a frame, so g_gone is dead only after this.
        Frames(1);
        log.Clear();

        GameObject* crowd = Create("Crowd");
        Animation* anim = nullptr;
        // The boxes start 5 units apart and one fixed step runs, so the later move to the origin
        // is a real entry. The Hearers are added after that step.
        if (loop == Loop::Trigger) {
            Create("Gate")->AddComponent<BoxCollider>()->SetIsTrigger(true);
            crowd->transform()->SetPosition({0, 0, 5});
            crowd->AddComponent<BoxCollider>()->SetIsTrigger(true);
            auto* body = crowd->AddComponent<Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            Frames(1, Time::fixedDeltaTime());
        }
        if (loop == Loop::ClipEvent) anim = crowd->AddComponent<Animation>();
        Hearer* h[3];
        for (int i = 0; i < 3; ++i) {
            h[i] = crowd->AddComponent<Hearer>();
            h[i]->label = std::string(1, static_cast<char>('A' + i));
        }
        if (loop == Loop::MessageToMany)
            for (int i = 0; i < 3; ++i) crowd->AddComponent<Hearer>();  // silent, past the receiver cache
        h[0]->onHear = first;
        // C is off before the dispatch begins, which must not stop it from hearing: only switching
        // off during the dispatch does.
        h[2]->SetEnabled(false);

        UiEvent<> click;
        switch (loop) {
            case Loop::Message:
            case Loop::MessageToMany: crowd->SendMessage(kPing); break;
            case Loop::Trigger:
                crowd->transform()->SetPosition({0, 0, 0});
                Frames(1, Time::fixedDeltaTime());
                break;
            case Loop::ClipEvent: {
                AnimationEvent ev;
                // Three frames of 0.125 s reach 0.375 s, which passes the event at 0.25 s once and
                // stops well before the clip's end at 1 s.
                ev.time = 0.25f;
                ev.method = kPing;
                anim->AddClip(Resources::Add<AnimationClip>("DispatchTest/Wave",
                                                            AnimationClip::Make("Wave", 1.0f, WrapMode::Once, {ev})));
                anim->Play(kWave);
                Frames(3, 0.125f);
                break;
            }
            case Loop::UiSceneBound:
                // Bound by target and method name, as scene data would be, so the error can name
                // Ping. The run-time listeners below are plain lambdas, and their error has no
                // method name.
                for (Hearer* r : h) {
                    PersistentCall call;
                    call.target = r;
                    call.method = "Ping";
                    click.persistentCalls().push_back(call);
                }
                click.Invoke();
                break;
            case Loop::UiRunTime:
                for (Hearer* r : h) click.AddListener(r, [r] { r->Hear(); });
                click.Invoke();
                break;
        }
    }
};

// Gives the wording with which each loop names itself in an error line.
const char* Step(Loop loop) {
    switch (loop) {
        case Loop::Message:
        case Loop::MessageToMany: return "SendMessage Ping";
        case Loop::Trigger: return "OnTriggerEnter";
        case Loop::ClipEvent: return "clip event Ping";
        case Loop::UiSceneBound: return "UI listener Ping";
        case Loop::UiRunTime: return "UI listener";
    }
    return "";
}

TEST_F(DispatchTest, EveryLoopSkipsReceiversSwitchedOffByAnEarlierOneAndContainsFaults) {
    using Labels = std::vector<std::string>;
    struct Act {
        const char* what;
        std::function<void(Hearer&)> first;
        Labels heard;
        bool fault;
    };
    // With A, B and C in order, disabling B leaves A and C; deactivating the whole object leaves
    // only A; and a fault in A stops neither B nor C.
    const Act acts[] = {
        {"nothing: one switched off before still hears", nullptr, {"A", "B", "C"}, false},
        {"disable the next one", [](Hearer& a) { a.GetComponents<Hearer>()[1]->SetEnabled(false); }, {"A", "C"}, false},
        {"deactivate the object", [](Hearer& a) { a.gameObject()->SetActive(false); }, {"A"}, false},
        {"fail", [](Hearer&) { g_gone->SetName("never"); }, {"A", "B", "C"}, true},
    };
    const Loop loops[] = {Loop::Message,   Loop::MessageToMany, Loop::Trigger,
                          Loop::ClipEvent, Loop::UiSceneBound,  Loop::UiRunTime};
    for (Loop loop : loops) {
        for (const Act& act : acts) {
            SCOPED_TRACE(fmt::format("{} / {}", Step(loop), act.what));
            Run(loop, act.first);
            EXPECT_EQ(Heard(), act.heard);
            const std::string error = fmt::format("{} of Hearer on 'Crowd': dead reference", Step(loop));
            EXPECT_EQ(log.Count(LogLevel::Error), act.fault ? 1u : 0u) << log.Dump();
            // Together with the total above, this shows that the expected line is the only error,
            // not one among several.
            EXPECT_EQ(log.Count(LogLevel::Error, error), act.fault ? 1u : 0u) << log.Dump();
        }
    }
}

}  // namespace
