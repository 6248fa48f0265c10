/*
 * Checks which trigger and collision callbacks a physics step sends, to which objects and in what
 * order. A Recorder on an object appends a line to the shared Trace for a callback it gets. The
 * tests place or move objects, run steps and compare the lines returned by Take, which empties the
 * trace for the next check. A position set between steps shows up as events in the step that
 * follows, so several scenes first run a step with the objects apart to pin the entry to a known
 * step.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// A function-local static is built on first use and outlives a test, which is why SetUp clears it.
std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// Writes "<own object>: <event> <other collider's object>".
class Recorder : public Component {
    KV_COMPONENT(Recorder, Component)
public:
    bool disableOwnColliderOnEnter = false;
    bool deactivateOnEnter = false;
    bool disableOtherOnEnter = false;

    void OnTriggerEnter(Collider* other) override {
        // Written before the switches below act, so the entry that sets one off is itself in the
        // trace.
        Trace().push_back(name() + ": enter " + other->gameObject()->name());
        if (disableOwnColliderOnEnter) GetComponent<Collider>()->SetEnabled(false);
        if (deactivateOnEnter) gameObject()->SetActive(false);
        if (disableOtherOnEnter) other->SetEnabled(false);
    }
    void OnTriggerStay(Collider* other) override {
        Trace().push_back(name() + ": stay " + other->gameObject()->name());
    }
    void OnTriggerExit(Collider* other) override {
        Trace().push_back(name() + ": exit " + other->gameObject()->name());
    }
    void OnCollisionEnter(const Collision& c) override {
        Trace().push_back(name() + ": hit " + c.gameObject->name());
        // Kept as a copy, because tests read it long after the callback has returned.
        lastCollision = c;
    }
    Collision lastCollision;
};

KV_REGISTER(Recorder) {}

class EventsTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Trace().clear();
    }
    GameObject* Volume(const std::string& name, const Vector3& pos, const Vector3& size, int layer = 0,
                       bool trigger = true) {
        GameObject* go = Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        go->AddComponent<Recorder>();
        return go;
    }
    // A hit box: a trigger on a kinematic body, as bot bodies carry them.
    GameObject* HitBox(const std::string& name, const Vector3& pos, int layer = 11) {
        GameObject* go = Volume(name, pos, Vector3(0.4f), layer);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        return go;
    }
    // One physics step (the default fixed step is 0.02 s).
    void Step() { Frames(1, Time::fixedDeltaTime()); }
    std::vector<std::string> Take() {
        auto t = Trace();
        Trace().clear();
        return t;
    }
};

using Lines = std::vector<std::string>;

TEST_F(EventsTest, EnterStayExitWhenAKinematicHitBoxCrossesAStaticTrigger) {
    Volume("Wire", {0, 0, 0}, {2, 1, 0.2f}, 19);
    GameObject* hit = HitBox("HitBox", {0, 0, -2});
    Step();
    EXPECT_EQ(Take(), Lines{});
    hit->transform()->SetPosition({0, 0, 0});
    Step();
    // Both sides of the pair are told, even though only one has a body; Wire, created first, comes
    // first.
    EXPECT_EQ(Take(), (Lines{"Wire: enter HitBox", "HitBox: enter Wire"}));
    Step();
    Step();
    // Two steps of overlap give two pairs of stays and no second enter.
    EXPECT_EQ(Take(), (Lines{"Wire: stay HitBox", "HitBox: stay Wire", "Wire: stay HitBox", "HitBox: stay Wire"}));
    hit->transform()->SetPosition({0, 0, 2});
    Step();
    EXPECT_EQ(Take(), (Lines{"Wire: exit HitBox", "HitBox: exit Wire"}));
    Step();
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(EventsTest, EveryColliderOfABodyEntersOnItsOwn) {
    Volume("Portal", {0, 0, 0}, {2, 2, 2});
    GameObject* player = Create("Player");
    player->transform()->SetPosition({0, 0, 5});
    auto* rb = player->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    // The children have no Rigidbody of their own, so their spheres belong to the player's body.
    // Head at y = 0.6 and Chest at 0 both fit in the portal, which spans -1 to 1.
    for (const char* part : {"Head", "Chest"}) {
        GameObject* go = Create(part, player->transform());
        go->transform()->SetLocalPosition({0, part[0] == 'H' ? 0.6f : 0.0f, 0});
        go->AddComponent<SphereCollider>()->SetRadius(0.2f);
    }
    Step();
    EXPECT_EQ(Take(), Lines{});
    player->transform()->SetPosition({0, 0, 0});
    Step();
    // The body's object hears of both; colliders in creation order.
    const Lines got = Take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "Portal: enter Head"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "Portal: enter Chest"), 1);
    EXPECT_EQ(got.size(), 2u) << testing::PrintToString(got);
}

TEST_F(EventsTest, TheCollidersOfOneBodyNeverReportEachOther) {
    // A grenade: a solid shell and a sensing trigger on one body. Only the
    // crate it flies into may report, never the grenade's own parts.
    Volume("Crate", {0, 0, 3}, {1, 1, 1}, 0, false);
    GameObject* grenade = Create("Grenade");
    grenade->AddComponent<SphereCollider>()->SetRadius(0.1f);
    grenade->AddComponent<Recorder>();
    GameObject* sense = Create("Sense", grenade->transform());
    auto* trigger = sense->AddComponent<SphereCollider>();
    trigger->SetRadius(0.5f);
    trigger->SetIsTrigger(true);
    sense->AddComponent<Recorder>();
    auto* rb = grenade->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Step();
    Step();
    // Shell and sensor share a centre, so they overlap through both steps and still report
    // nothing.
    EXPECT_EQ(Take(), Lines{});
    // At z = 2.2 the sensor reaches 2.7, past the crate's face at 2.5, while the shell reaches
    // only 2.3.
    grenade->transform()->SetPosition({0, 0, 2.2f});
    Step();
    // Grenade hears the sensor's entry as well because it holds the body that the sensor belongs
    // to. The crate is solid and still gets the call: one trigger in the pair is enough.
    EXPECT_EQ(Take(), (Lines{"Crate: enter Sense", "Sense: enter Crate", "Grenade: enter Crate"}));
}

TEST_F(EventsTest, AHandlerThatSwitchesItsTriggerOffSuppressesTheRestOfTheStep) {
    enum class Act { DisableOwn, Deactivate, DisableOther };
    struct Case {
        Act act;
        Lines entered;
    } cases[] = {
        // Both arrive in the same step: the trap catches once, and the rest
        // of that entry (the hit box's own call) is dropped too.
        {Act::DisableOwn, {"Trap: enter BotA"}},
        {Act::Deactivate, {"Trap: enter BotA"}},
        // Switching the entering collider off silences only that one.
        {Act::DisableOther, {"Trap: enter BotA", "Trap: enter BotB"}},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Trace().clear();
        GameObject* trap = Volume("Trap", {0, 0, 0}, {2, 1, 2});
        auto* rec = trap->GetComponent<Recorder>();
        rec->disableOwnColliderOnEnter = c.act == Act::DisableOwn;
        rec->deactivateOnEnter = c.act == Act::Deactivate;
        rec->disableOtherOnEnter = c.act == Act::DisableOther;
        GameObject* a = HitBox("BotA", {5, 0, 0});
        GameObject* b = HitBox("BotB", {5, 0, 3});
        Step();
        // Both boxes are inside the trap, which spans x = -1 to 1, before the step runs, so their
        // entries fall in the same step. BotA was created first and enters first.
        a->transform()->SetPosition({0.3f, 0, 0});
        b->transform()->SetPosition({-0.3f, 0, 0});
        Step();
        // With DisableOther the trap switches BotA off inside its own call, so BotA's call is
        // dropped, but BotB's pair still goes ahead and then ends the same way.
        EXPECT_EQ(Take(), c.entered) << static_cast<int>(c.act);
        Step();
        EXPECT_EQ(Take(), Lines{}) << static_cast<int>(c.act);
        a->transform()->SetPosition({5, 0, 0});
        Step();
        EXPECT_EQ(Take(), Lines{}) << "no exit from a switched-off collider";
    }
}

TEST_F(EventsTest, MovingTriggersAndControllersReportWhatTheyEnter) {
    // A launcher grenade: a trigger on a dynamic body flies into level geometry.
    Volume("WallA", {0, 0, 3}, {4, 4, 0.5f}, 9, false);
    GameObject* grenade = Create("Grenade");
    grenade->transform()->SetPosition({0, 0, 0});
    auto* sphere = grenade->AddComponent<SphereCollider>();
    sphere->SetRadius(0.1f);
    sphere->SetIsTrigger(true);
    grenade->AddComponent<Recorder>();
    auto* rb = grenade->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 10});
    // 0.4 s at 10 m/s carries it 4 m, through the wall at z = 2.75 to 3.25 and out behind it.
    Seconds(0.4f);
    Lines got = Take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "WallA: enter Grenade");
    EXPECT_EQ(got[1], "Grenade: enter WallA");
    EXPECT_GT(grenade->transform()->position().z, 3.0f) << "a trigger pushes nothing";

    // The player's controller walks into a static trigger.
    Volume("Checkpoint", {10, 1, 0}, {2, 2, 2});
    GameObject* player = Create("Player");
    player->SetLayer(8);
    player->transform()->SetPosition({6, 1, 0});
    auto* cc = player->AddComponent<CharacterController>();
    player->AddComponent<Recorder>();
    Step();
    Trace().clear();
    // Brings the centre to x = 9, the checkpoint's near face, so the capsule's front is inside.
    cc->Move({3, 0, 0});
    Step();
    got = Take();
    // Neither side has a Rigidbody: the controller itself makes the pair report.
    EXPECT_EQ(got, (Lines{"Checkpoint: enter Player", "Player: enter Checkpoint"}));

    // Two static colliders never report each other.
    Volume("Zone", {0, 0, 3}, {1, 1, 1});
    Step();
    // The player still stands in the checkpoint, where stays may be written, so only lines naming
    // Zone are looked at.
    for (const std::string& line : Take()) EXPECT_EQ(line.find("Zone"), std::string::npos) << line;
}

TEST_F(EventsTest, TheLayerMatrixSilencesTriggersAndContacts) {
    Physics::IgnoreLayerCollision(11, 19);
    // Set as (11, 19) and read as (19, 11): the matrix is symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(19, 11));
    Volume("Wire", {0, 0, 0}, {2, 1, 1}, 19);
    GameObject* hit = HitBox("HitBox", {0, 0, 3});
    Step();
    hit->transform()->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(), Lines{});
    Physics::IgnoreLayerCollision(11, 19, false);
    // Nothing moved; lifting the rule while the two overlap is enough for an entry.
    Step();
    EXPECT_EQ(Take(), (Lines{"Wire: enter HitBox", "HitBox: enter Wire"}));

    // Nothing stops a falling body whose layer ignores the floor's.
    Physics::IgnoreLayerCollision(12, 9);
    Volume("Floor", {0, -5, 0}, {10, 1, 10}, 9, false);
    GameObject* body = Create("Body");
    body->SetLayer(12);
    body->transform()->SetPosition({3, -3, 0});
    body->AddComponent<SphereCollider>()->SetRadius(0.3f);
    body->AddComponent<Rigidbody>();
    Seconds(1.5f);
    // The floor's underside is at y = -5.5, so below -6 the body has gone right through.
    EXPECT_LT(body->transform()->position().y, -6.0f);
    // Reset brings the full matrix back.
    Engine::Get().Reset();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(12, 9));
}

TEST_F(EventsTest, CollisionEnterComesOnceAtFirstContactAndDescribesTheOtherSide) {
    Volume("Floor", {0, -0.5f, 0}, {10, 1, 10}, 9, false);
    GameObject* barrel = Create("Barrel");
    barrel->transform()->SetPosition({0, 2, 0});
    barrel->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* rb = barrel->AddComponent<Rigidbody>();
    rb->SetMass(3.0f);
    auto* rec = barrel->AddComponent<Recorder>();
    // The barrel's underside starts 1.5 m above the floor, a fall of roughly half a second, so
    // nothing has touched yet at 0.3 s.
    Seconds(0.3f);
    EXPECT_EQ(Take(), Lines{});
    Seconds(2.0f);
    // The barrel rests on the floor for the remaining time, yet the contact is reported once to
    // each side.
    EXPECT_EQ(Take(), (Lines{"Floor: hit Barrel", "Barrel: hit Floor"}));
    EXPECT_EQ(rec->lastCollision.collider->gameObject()->name(), "Floor");
    EXPECT_EQ(rec->lastCollision.rigidbody.get(), nullptr);
    ASSERT_FALSE(rec->lastCollision.contacts.empty());
    EXPECT_NEAR(rec->lastCollision.contacts[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the barrel
    EXPECT_NEAR(rec->lastCollision.contacts[0].point.y, 0.0f, 0.05f);
    // The velocity has the sign of the barrel's own motion, down, while the normal points up.
    EXPECT_LT(rec->lastCollision.relativeVelocity.y, -4.0f);  // it was falling at about 6 m/s
    EXPECT_NEAR(barrel->transform()->position().y, 0.5f, 0.05f);
}

// A grenade stopped at a thin wall by the sweep still reports its hit at the
// speed it came in with.
TEST_F(EventsTest, AFastBodyStoppedAtAWallReportsTheHitAtFullSpeed) {
    Volume("Wall", {5, 0, 0}, {0.1f, 4, 4}, 9, false);
    GameObject* grenade = Create("Grenade");
    grenade->AddComponent<SphereCollider>()->SetRadius(0.025f);
    auto* rb = grenade->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // 20 m/s is 0.4 m per 0.02 s step, four times the wall's thickness, so a plain overlap check
    // at the end of a step could miss the wall.
    rb->SetVelocity({20, 0, 0});
    auto* rec = grenade->AddComponent<Recorder>();
    Seconds(0.5f);
    EXPECT_EQ(Take(), (Lines{"Wall: hit Grenade", "Grenade: hit Wall"}));
    EXPECT_NEAR(rec->lastCollision.relativeVelocity.x, 20.0f, 0.1f);
    EXPECT_LT(grenade->transform()->position().x, 4.95f);
}

TEST_F(EventsTest, ReenablingWhileInsideEntersAgain) {
    GameObject* volume = Volume("Door", {0, 0, 0}, {2, 2, 2});
    HitBox("Bot", {0, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"Door: enter Bot", "Bot: enter Door"}));
    volume->GetComponent<Collider>()->SetEnabled(false);
    Step();
    // Disabling ends the overlap silently: neither side gets an exit.
    EXPECT_EQ(Take(), Lines{});
    volume->GetComponent<Collider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"Door: enter Bot", "Bot: enter Door"}));
}

TEST_F(EventsTest, StayComesOncePerPhysicsStepAtTheCurrentStep) {
    Volume("Conveyor", {0, 0, 0}, {2, 2, 2});
    HitBox("Crate", {0, 0, 0});
    // A second of real time at 60 frames per second.
    auto stays = [&]() {
        Trace().clear();
        Frames(60);
        int n = 0;
        for (const std::string& line : Take()) n += line == "Conveyor: stay Crate";
        return n;
    };
    // Uses up the enter, so the second counted next holds stays alone.
    Step();
    // 1 s / 0.02 s = 50 steps. Frames of 1/60 s and fixed steps do not line up, so one step either
    // way is allowed.
    EXPECT_NEAR(stays(), 50, 1);
    Time::SetFixedDeltaTime(0.01f);
    EXPECT_NEAR(stays(), 100, 1);
    Time::SetTimeScale(0.5f);  // half the game time: half the steps
    // 60 frames now give 0.5 s of game time, and 0.5 / 0.01 = 50.
    EXPECT_NEAR(stays(), 50, 1);
}

}  // namespace
