/*
 * Runs small physics scenes for a set time and compares where bodies end up with numbers worked
 * out by hand. A test builds objects through the fixture, sets properties or applies forces, lets
 * time pass with Step, Frames or Seconds, and then reads velocities and transforms back. The order
 * matters: a reading taken before a step shows something different from one taken after it. Tests
 * that loop over cases call Engine::Get().Reset() first and build their objects again, so that a
 * case does not inherit bodies or contacts from the one before.
 */
#include <cmath>
#include <string>

#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_data.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

class RigidbodyTest : public kvtest::EngineTest {
protected:
    // Collider and body sit on the same object, which is placed before either is added. With the
    // default radius a ball at rest on Floor() has its centre at y = 0.5, and with the default
    // mass of 1 a force equals the acceleration it gives.
    GameObject* Ball(const std::string& name, const Vector3& pos, float radius = 0.5f, float mass = 1.0f) {
        GameObject* go = Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return go;
    }
    // The argument is the height of the upper face: the box is 1 high, so its centre goes half a
    // unit lower, at y = -0.5 by default. Layer 9 lets a query leave the floor out by its mask.
    // Without a Rigidbody it stays where it is put.
    GameObject* Floor(float top = 0.0f) {
        GameObject* go = Create("Floor");
        go->SetLayer(9);
        go->transform()->SetPosition({0, top - 0.5f, 0});
        go->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return go;
    }
    // The fixed step is read at the call, and one frame of just that length is run, so one call
    // advances the physics by one step.
    void Step() { Frames(1, Time::fixedDeltaTime()); }
};

TEST_F(RigidbodyTest, ForcesInEachMode) {
    // Mass 2, one step of 0.02 s, no gravity: how much velocity 10 units buy.
    struct Case {
        ForceMode mode;
        float atOnce;     // before the step
        float afterStep;  // after it
    } cases[] = {
        {ForceMode::Force, 0.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        GameObject* go = Ball("Ball", {0, 5, 0}, 0.5f, 2.0f);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->AddForce({10, 0, 0}, c.mode);
        // Impulse and VelocityChange already show before a step has run: 10 / 2 = 5 and 10. Force
        // and Acceleration still read 0 here and become 10 / 2 * 0.02 = 0.1 and 10 * 0.02 = 0.2 in
        // the step.
        EXPECT_NEAR(rb->velocity().x, c.atOnce, 1e-5f) << static_cast<int>(c.mode);
        Step();
        EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f) << static_cast<int>(c.mode);
        Step();  // a force lasts one step
        EXPECT_NEAR(rb->velocity().x, c.afterStep, 1e-5f) << static_cast<int>(c.mode);
        EXPECT_GT(go->transform()->position().x, 0.0f);
    }
}

TEST_F(RigidbodyTest, TorquesInEachModeAndFrozenRotation) {
    // A solid sphere of mass 2 and radius 0.5: inertia 0.4 * 2 * 0.25 = 0.2.
    const float inertia = 0.2f;
    struct Case {
        ForceMode mode;
        float afterStep;
    } cases[] = {
        {ForceMode::Force, 1.0f / inertia * 0.02f},
        {ForceMode::Acceleration, 1.0f * 0.02f},
        {ForceMode::Impulse, 1.0f / inertia},
        {ForceMode::VelocityChange, 1.0f},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        auto* rb = Ball("Ball", {0, 5, 0}, 0.5f, 2.0f)->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        // Drag would take some of the spin away during the step, and the expected values leave no
        // room for it.
        rb->SetAngularDrag(0.0f);
        rb->AddTorque({0, 1, 0}, c.mode);
        Step();
        EXPECT_NEAR(rb->angularVelocity().y, c.afterStep, 1e-4f) << static_cast<int>(c.mode);
    }
    Engine::Get().Reset();
    GameObject* go = Ball("Grenade", {0, 5, 0}, 0.1f, 0.3f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetFreezeRotation(true);
    // Without the freeze this would spin the ball wildly: its inertia is 0.4 * 0.3 * 0.01 =
    // 0.0012, so a torque of 180 held for one 0.02 s step gives 180 / 0.0012 * 0.02 = 3000 rad/s.
    rb->AddTorque({0, 0, -180});
    Frames(10, 0.02f);
    EXPECT_EQ(rb->angularVelocity(), Vector3(0.0f));
    // The dot product of two unit quaternions is the cosine of half the angle between them, so 1
    // means the ball has not turned at all.
    EXPECT_NEAR(glm::dot(go->transform()->rotation(), kIdentity), 1.0f, 1e-6f);
}

TEST_F(RigidbodyTest, GravityMovesDynamicBodiesAndTheStepIsTheFixedStep) {
    GameObject* a = Ball("Falling", {0, 100, 0});
    GameObject* b = Ball("Floating", {5, 100, 0});
    b->GetComponent<Rigidbody>()->SetUseGravity(false);
    Frames(50, 0.02f);
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
    // The exact fall in 1 s is 4.905 m. Summing 50 steps with the velocity updated first adds
    // about 9.81 * 0.02 / 2 = 0.1 m, which is why the tolerance is this wide.
    EXPECT_NEAR(a->transform()->position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(b->transform()->position(), Vector3(5, 100, 0));

    // A step force buys F / m * step: the step in use is the one set now.
    auto* rb = b->GetComponent<Rigidbody>();
    Time::SetFixedDeltaTime(0.05f);
    rb->AddForce({1, 0, 0});
    Frames(1, 0.05f);
    EXPECT_NEAR(rb->velocity().x, 0.05f, 1e-5f);
    Time::SetFixedDeltaTime(0.01f);
    rb->AddForce({1, 0, 0});
    Frames(1, 0.01f);
    // The second push adds to the first: 0.05 from the long step plus 1 / 1 * 0.01 from the short
    // one.
    EXPECT_NEAR(rb->velocity().x, 0.06f, 1e-5f);

    // Gravity is the world's.
    Physics::SetGravity({0, -20, 0});
    rb->SetUseGravity(true);
    rb->SetVelocity({0, 0, 0});
    // The fixed step is still 0.01 here, so 50 frames make 0.5 s, and 0.5 * -20 = -10.
    Frames(50, 0.01f);
    EXPECT_NEAR(rb->velocity().y, -10.0f, 1e-3f);
}

TEST_F(RigidbodyTest, SimulatedPosesReachTransformsAndTeleportsStick) {
    Floor();
    GameObject* ball = Ball("Ball", {0, 3, 0});
    // Falling 2.5 m takes about 0.7 s, so the ball has the rest of the time to settle with its
    // centre one radius above the floor.
    Seconds(2.0f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    // Set by code: the body goes on from there.
    ball->transform()->SetPosition({4, 6, 0});
    Step();
    EXPECT_NEAR(ball->transform()->position().x, 4.0f, 1e-4f);
    // One step of falling costs only about 9.81 * 0.02 * 0.02 = 0.004 m. A body that wrote its old
    // resting pose back over the new position would show y = 0.5 here.
    EXPECT_GT(ball->transform()->position().y, 5.9f);
    Seconds(2.0f);
    EXPECT_NEAR(ball->transform()->position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Floor();
    GameObject* parent = Create("Arm");
    GameObject* pusher = Create("Pusher", parent->transform());
    // The offset is local to the arm. The loop below moves only the arm, so the pusher's body has
    // to pick up a world position that changes through its parent.
    pusher->transform()->SetLocalPosition({-3, 0.5f, 0});
    pusher->AddComponent<BoxCollider>()->SetSize({0.5f, 1, 2});
    auto* kinematic = pusher->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    GameObject* crate = Create("Crate");
    crate->transform()->SetPosition({0, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->SetMass(1.0f);
    Seconds(0.5f);
    // The kinematic body follows its animated parent, and shoves the crate.
    for (int i = 0; i < 120; ++i) {
        parent->transform()->SetPosition({i * 0.03f, 0, 0});
        Frames(1);
    }
    // The last pass has i = 119, so the arm stands at 3.57 and the pusher at 0.57. The body must
    // be there in the same frame, not one frame behind.
    EXPECT_NEAR(kinematic->position().x, -3.0f + 119 * 0.03f, 1e-4f);
    EXPECT_GT(crate->transform()->position().x, 0.5f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.1f);
}

TEST_F(RigidbodyTest, ASwitchToDynamicStartsFromTheTransformAtRestAndFalls) {
    Floor();
    // A ragdoll bone while alive: kinematic, no gravity, a trigger that queries still find.
    GameObject* bone = Create("Bone");
    bone->SetLayer(8);
    bone->transform()->SetPosition({0, 2, 0});
    auto* col = bone->AddComponent<CapsuleCollider>();
    col->SetRadius(0.15f);
    col->SetHeight(0.8f);
    col->SetIsTrigger(true);
    auto* rb = bone->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    Seconds(0.5f);
    EXPECT_EQ(bone->transform()->position(), Vector3(0, 2, 0));
    // 256 is 1 << 8, the bone's layer at this point. The query has to report the collider although
    // it is a trigger.
    EXPECT_TRUE(Physics::CheckSphere({0, 2, 0}, 0.1f, 256));
    bone->transform()->SetPosition({1, 2, 0});  // animated
    // Death: the collider stops being a trigger, the body simulates, on layer 15.
    bone->SetLayer(15);
    col->SetIsTrigger(false);
    rb->SetUseGravity(true);
    rb->SetIsKinematic(false);
    // The move by one unit just above was made while kinematic. It must not be turned into a
    // velocity when the body becomes dynamic.
    EXPECT_EQ(rb->velocity(), Vector3(0.0f));
    rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);  // the fall's speed
    Seconds(2.0f);
    const Vector3 p = bone->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 0.2f);
    EXPECT_GT(p.z, 0.8f);
    // The capsule's centre is 0.4 above the floor when it stands on its end and 0.15 when it lies
    // on its side. The bounds of 0.1 and 0.5 accept both, so the test does not depend on how it
    // topples.
    EXPECT_LT(p.y, 0.5f);
    EXPECT_GT(p.y, 0.1f);
    // The shape queries see must have left with the body: nothing on the new layer may remain at
    // the place where the bone was first put.
    EXPECT_FALSE(Physics::CheckSphere({0, 2, 0}, 0.1f, 1 << 15));
}

// A grenade (5 cm across, 20 m/s) thrown at a 10 cm wall, its collider on the
// body's object or on a child off the body's centre: it must stop at the wall.
TEST_F(RigidbodyTest, ASmallFastBodyDoesNotPassThroughAThinWall) {
    for (bool onChild : {false, true}) {
        for (float speed : {20.0f, 60.0f}) {
            Engine::Get().Reset();
            GameObject* wall = Create("Wall");
            wall->transform()->SetPosition({5, 0, 0});
            wall->AddComponent<BoxCollider>()->SetSize({0.1f, 4, 4});
            GameObject* grenade = Create("Grenade");
            GameObject* shell = onChild ? Create("Shell", grenade->transform()) : grenade;
            // The body's own centre now travels 0.3 below the collider, so a check against
            // tunnelling has to follow the shape and not just the body's origin.
            if (onChild) shell->transform()->SetLocalPosition({0, 0.3f, 0});
            shell->AddComponent<SphereCollider>()->SetRadius(0.025f);
            auto* rb = grenade->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetMass(0.4f);
            // In one 0.02 s step the grenade covers 0.4 m at 20 m/s and 1.2 m at 60 m/s, several
            // times the wall's thickness, so testing overlaps only at the end of a step could miss
            // the wall.
            rb->SetVelocity({speed, 0, 0});
            Seconds(1.0f);
            // The near face of the wall is at 5 - 0.05 = 4.95, and the sphere's centre must stop
            // one radius short of it, at 4.925.
            EXPECT_LT(shell->transform()->position().x, 4.95f - 0.025f + 1e-3f) << onChild << " " << speed;
            EXPECT_LE(rb->velocity().x, 1e-3f) << onChild << " " << speed;
        }
    }
}

TEST_F(RigidbodyTest, ABodyCarriesTheCollidersOfItsChildren) {
    Floor();
    GameObject* crate = Create("Crate");
    crate->transform()->SetPosition({0, 3, 0});
    // The body is added while the object has no collider in or below it, so it must take in the
    // lid's box when that appears later.
    crate->AddComponent<Rigidbody>();
    GameObject* lid = Create("Lid", crate->transform());
    lid->transform()->SetLocalPosition({0, -0.5f, 0});
    lid->AddComponent<BoxCollider>()->SetSize({1, 0.2f, 1});
    Seconds(2.0f);
    // The child's box rests on the floor: the body's origin sits 0.6 m above it.
    EXPECT_NEAR(crate->transform()->position().y, 0.6f, 0.03f);
    RaycastHit hit;
    // -513 is ~(1 << 9), all layers but the floor's, so the ray can only report the crate's child.
    // The hit names the child as the collider's object but the parent as its body and transform.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, -513));
    EXPECT_EQ(hit.collider->gameObject(), lid);
    EXPECT_EQ(hit.rigidbody(), crate->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform(), crate->transform());
    EXPECT_EQ(lid->GetComponent<Collider>()->attachedRigidbody(), crate->GetComponent<Rigidbody>());
}

TEST_F(RigidbodyTest, ASleepingBodyWakesWhenWhatHoldsItUpGoesAway) {
    // A crate asleep on a plank that lies on a ledge. Whatever takes the plank
    // away must wake the crate (Bullet leaves sleeping bodies hanging in the air).
    enum class Act { DisableCollider, Deactivate, MakeTrigger, DestroyBody, MoveAway };
    for (Act act : {Act::DisableCollider, Act::Deactivate, Act::MakeTrigger, Act::DestroyBody, Act::MoveAway}) {
        Engine::Get().Reset();
        GameObject* plank = Create("Plank");
        plank->transform()->SetPosition({0, 2.25f, 0});
        auto* plankBox = plank->AddComponent<BoxCollider>();
        plankBox->SetSize({2, 0.5f, 2});
        GameObject* ledge = Create("Ledge");
        ledge->transform()->SetPosition({0, 1.0f, 0});
        ledge->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        // In this case the support is a dynamic body of its own, so destroying it must wake what
        // lies on it just as removing a static collider does.
        if (act == Act::DestroyBody) plank->AddComponent<Rigidbody>();  // asleep as well
        GameObject* crate = Create("Crate");
        crate->transform()->SetPosition({0, 3.0f, 0});
        crate->AddComponent<BoxCollider>();
        auto* rb = crate->AddComponent<Rigidbody>();
        Seconds(4.0f);
        // The crate has to be asleep first: an awake one would fall anyway and prove nothing about
        // waking.
        ASSERT_TRUE(rb->IsSleeping()) << static_cast<int>(act);
        ASSERT_NEAR(crate->transform()->position().y, 3.0f, 0.02f);
        switch (act) {
            case Act::DisableCollider: plankBox->SetEnabled(false); break;
            case Act::Deactivate: plank->SetActive(false); break;
            case Act::MakeTrigger: plankBox->SetIsTrigger(true); break;
            case Act::DestroyBody: Destroy(plank); break;
            case Act::MoveAway: plank->transform()->SetPosition({10, 2.25f, 0}); break;
        }
        // Without the plank the crate drops its 0.5 m onto the ledge.
        Seconds(1.0f);
        EXPECT_NEAR(crate->transform()->position().y, 2.5f, 0.03f) << static_cast<int>(act);
    }
}

TEST_F(RigidbodyTest, JointsFromTemplateDataHoldARagdollTogether) {
    // A two-bone arm hanging from a fixed anchor: the upper bone on a hinge
    // to the world, the lower one on a character joint to the upper one.
    auto data = nlohmann::json::parse(R"({
      "name": "Arm", "position": [0, 5, 0],
      "children": [
        {"name": "Upper", "id": "upper", "position": [0, -0.5, 0],
         "components": [
           {"type": "CapsuleCollider", "fields": {"radius": 0.1, "height": 1.0}},
           {"type": "Rigidbody", "fields": {"mass": 2}},
           {"type": "HingeJoint", "fields": {"anchor": [0, 0.5, 0], "axis": [0, 0, 1]}}]},
        {"name": "Lower", "position": [0, -1.5, 0],
         "components": [
           {"type": "CapsuleCollider", "fields": {"radius": 0.1, "height": 1.0}},
           {"type": "Rigidbody", "fields": {"mass": 1}},
           {"type": "CharacterJoint", "fields": {"connectedBody": {"ref": "upper"}, "anchor": [0, 0.5, 0],
                                                 "axis": [0, 1, 0], "swingAxis": [1, 0, 0]}}]}
      ]})");
    auto tmpl = Template::FromJson(data);
    GameObject* arm = Instantiate(tmpl.get(), Vector3(0, 5, 0), kIdentity);
    ASSERT_NE(arm, nullptr);
    // Building the objects must not log a warning, so the types, fields and the reference to
    // "upper" in the data were taken without complaint.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
    Transform* upper = arm->transform()->Find("Upper");
    Transform* lower = arm->transform()->Find("Lower");
    // Knock the lower bone sideways and let it swing.
    lower->GetComponent<Rigidbody>()->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        const Vector3 top = upper->TransformPoint({0, 0.5f, 0});
        const Vector3 elbowA = upper->TransformPoint({0, -0.5f, 0});
        const Vector3 elbowB = lower->TransformPoint({0, 0.5f, 0});
        // The top of the upper bone starts at 5 - 0.5 + 0.5 = 5, the hinge's place in the world,
        // and the two elbow points start together at y = 4. Checking in each frame catches a joint
        // that stretches briefly and then recovers.
        ASSERT_LT(Distance(top, Vector3(0, 5, 0)), 0.05f) << i;
        ASSERT_LT(Distance(elbowA, elbowB), 0.05f) << i;
    }
    // The hinge lets the upper bone turn about z only.
    const Vector3 axis = upper->TransformDirection({0, 0, 1});
    // A z component of 0.99 allows a tilt of about 8 degrees away from the hinge's axis.
    EXPECT_GT(axis.z, 0.99f);
}

}  // namespace
