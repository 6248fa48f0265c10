#include <string>
#include <type_traits>

#include "engine/scene/game_object.h"
#include "support/engine_fixture.h"
#include "support/message_sink.h"

namespace {

using namespace engine;

class Target;

const Message<float> kGetDamage{"Strike"};
const Message<> kKillMain{"KillMain"};
const Message<Target*> kSeen{"Seen"};

class Target : public Component {
    KV_COMPONENT(Target, Component)
public:
    std::vector<std::string> got;
    void GetDamage(float amount) { got.push_back("GetDamage " + std::to_string(amount)); }
    void KillMain() { got.push_back("KillMain"); }
    void Seen(Target* by) { got.push_back("Seen by " + (by ? by->name() : std::string("nobody"))); }
    void TakesInt(int) {}
};

class Elite : public Target {
    KV_COMPONENT(Elite, Target)
};

KV_REGISTER(Target) {
    t.Method(kGetDamage, &Target::GetDamage).Method(kKillMain, &Target::KillMain).Method(kSeen, &Target::Seen);
}
KV_REGISTER(Elite) {}

// Sends many other names to its own object from inside a send.
class Relay : public Component {
    KV_COMPONENT(Relay, Component)
public:
    void GetDamage(float) {
        for (int i = 0; i < 40; ++i) gameObject()->SendMessage(Name("Noise" + std::to_string(i)), MessageArg(i));
    }
};
KV_REGISTER(Relay) { t.Method(kGetDamage, &Relay::GetDamage); }

// What compiles: a handler must take the message's type (or nothing), and a
// value must convert to it where it is sent.
template <class M, class Fn>
constexpr bool kCanRegister = requires(TypeBuilder<Target>& t, const M& m, Fn fn) {
    t.Method(m, fn);
};
static_assert(kCanRegister<Message<float>, void (Target::*)(float)>);
static_assert(kCanRegister<Message<float>, void (Target::*)()>);
static_assert(!kCanRegister<Message<float>, void (Target::*)(int)>);
static_assert(!kCanRegister<Message<>, void (Target::*)(float)>);
static_assert(!kCanRegister<Message<Target*>, void (Target::*)(float)>);

template <class M, class... V>
constexpr bool kCanSend = requires(GameObject& go, const M& m, V... v) {
    go.SendMessage(m, v...);
};
static_assert(kCanSend<Message<float>, float>);
static_assert(kCanSend<Message<float>, int>);
static_assert(kCanSend<Message<Target*>, Ref<Target>>);
static_assert(kCanSend<Message<Target*>, Ref<Elite>>);
static_assert(kCanSend<Message<>>);
static_assert(!kCanSend<Message<float>, std::string>);
static_assert(!kCanSend<Message<float>>);
static_assert(!kCanSend<Message<>, float>);
static_assert(!kCanSend<Message<Target*>, Ref<GameObject>>);
// A literal is no longer a name.
static_assert(!kCanSend<const char*>);
static_assert(!std::is_convertible_v<const char*, Name>);

class MessageTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = Create("Sentry");
        target = go->AddComponent<Target>();
        other = Create("Scout")->AddComponent<Elite>();
    }
    GameObject* go = nullptr;
    Target* target = nullptr;
    Elite* other = nullptr;
};

TEST_F(MessageTest, TypedSendsConvertWhereTheyAreWritten) {
    go->SendMessage(kGetDamage, 5);  // an int reaches a float handler
    go->SendMessage(kGetDamage, 2.5f);
    Ref<Elite> scout = other;
    go->SendMessage(kSeen, scout);  // a Ref<T> reaches a T* handler
    go->SendMessage(kSeen, Ref<Elite>());
    target->SendMessage(kKillMain);
    EXPECT_EQ(target->got, (std::vector<std::string>{"GetDamage 5.000000", "GetDamage 2.500000", "Seen by Scout",
                                                     "Seen by nobody", "KillMain"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();

    // Data-driven sends by a run-time name keep their run-time check.
    EXPECT_TRUE(go->SendMessage(Name(std::string("Strike")), MessageArg(1.0f)));
    go->SendMessage(Name(std::string("Strike")), MessageArg(1));
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Failed to call function Strike of class Target: it takes float and was given int"),
        1u)
        << log.Dump();
}

TEST_F(MessageTest, TypedBroadcastsAndDelayedCalls) {
    other->transform()->SetParent(go->transform());
    go->BroadcastMessage(kGetDamage, 3);
    EXPECT_EQ(target->got, (std::vector<std::string>{"GetDamage 3.000000"}));
    EXPECT_EQ(other->got, (std::vector<std::string>{"GetDamage 3.000000"}));

    target->Invoke(kKillMain, 0.5f);
    EXPECT_TRUE(target->IsInvoking(kKillMain));
    Seconds(0.6f);
    EXPECT_EQ(target->got.back(), "KillMain");
}

TEST_F(MessageTest, EveryReceiverIsReachedWhileHandlersSendToTheSameObject) {
    go->AddComponent<Relay>();  // second, so later receivers are called after its sends
    std::vector<Target*> targets{target};
    for (int i = 0; i < 4; ++i) targets.push_back(go->AddComponent<Target>());
    auto* sink = go->AddComponent<kvtest::MessageSink>();
    go->SendMessage(kGetDamage, 1);
    for (Target* t : targets) EXPECT_EQ(t->got, (std::vector<std::string>{"GetDamage 1.000000"}));
    EXPECT_EQ(sink->received.size(), 41u);
    // A component added later is reached by the next send of the same name.
    Target* late = go->AddComponent<Target>();
    go->SendMessage(kKillMain);
    EXPECT_EQ(late->got, (std::vector<std::string>{"KillMain"}));
    EXPECT_EQ(targets[4]->got.back(), "KillMain");
}

TEST_F(MessageTest, MismatchedDeclarationsAreReportedAtStartUp) {
    // A handler registered by a plain name that a typed message declares otherwise.
    TypeInfo late("LateTarget", &Component::StaticType(), typeid(Target));
    TypeBuilder<Target>(late).Method(Name("Strike"), &Target::TakesInt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LateTarget.Strike takes int but the message Strike carries float"))
        << log.Dump();
    log.Clear();

    // A message declared after the classes, or twice with two types.
    const Message<int> lateDamage{"Strike"};
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the message Strike is declared with float and with int")) << log.Dump();
    const Message<Target*> seenAgain{"Seen"};
    const Message<float> freshName{"OnlyHere"};
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
}

TEST_F(MessageTest, RecorderSeesSendsAndBroadcastsOnceEach) {
    auto* sink = go->AddComponent<kvtest::MessageSink>();
    kvtest::SendRecorder sends;
    other->transform()->SetParent(go->transform());
    go->SendMessage(kGetDamage, 4);
    go->BroadcastMessage(kKillMain);
    go->SendMessage(Name(std::string("Custom")), MessageArg(Name("Door")));
    using M = kvtest::SentMessage;
    EXPECT_EQ(sends.sent(), (std::vector<M>{{false, "Strike", "Sentry", "float", "4"},
                                            {true, "KillMain", "Sentry", "", ""},
                                            {false, "Custom", "Sentry", "engine::Name", "Door"}}));
    // The sink takes every name, so a send of a name nobody else has still has a receiver.
    using R = kvtest::MessageSink::Received;
    EXPECT_EQ(sink->received, (std::vector<R>{{"Strike", "4"}, {"KillMain", ""}, {"Custom", "Door"}}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
