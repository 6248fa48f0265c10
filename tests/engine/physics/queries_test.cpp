/*
 * Checks the physics queries (rays, sphere and capsule casts, line casts and overlaps) against
 * distances worked out by hand or by a separate double-precision calculation. Each test places
 * colliders through the fixture's helpers, runs queries without stepping the simulation in
 * between, and compares the colliders found, their order, the distances and the normals. Layer
 * masks are bit sets, so 512 means layer 9 and -513 means every layer but 9. Random tests use
 * fixed seeds, so a failing ray can be run again.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/math/quaternion.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// The helpers build one object with one collider each. Names turns a result into object names, so
// a single comparison checks which colliders were found, their order and any duplicates.
class QueriesTest : public kvtest::EngineTest {
protected:
    // The size is the full edge length, so a unit box at z = 5 has its near face at 4.5. Many
    // expected distances below rest on this.
    GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size = Vector3(1.0f), int layer = 0,
                    const Vector3& euler = Vector3(0.0f), bool trigger = false) {
        GameObject* go = Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return go;
    }
    GameObject* Ball(const std::string& name, const Vector3& pos, float radius, int layer = 0) {
        GameObject* go = Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name());
        return out;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject()->name());
        return out;
    }
};

// Along +z: a wall on layer 9 at 5, a trigger hit box on layer 11 at 10, a
// plain box on layer 0 at 15.
TEST_F(QueriesTest, NearestRayHonoursMasksIncludesTriggersAndSkipsDisabled) {
    GameObject* wall = Box("Wall", {0, 0, 5}, Vector3(1), 9);
    Box("HitBox", {0, 0, 10}, Vector3(1), 11, Vector3(0), true);
    Box("Crate", {0, 0, 15}, Vector3(1), 0);

    // The expected distance is that of the near face, half a metre before the centre. The ray's
    // direction is 3 long, so a distance scaled by that length would fail every case.
    struct Case {
        int mask;
        const char* expected;
        float distance;
    } cases[] = {
        {-1, "Wall", 4.5f},
        {512, "Wall", 4.5f},
        {-513, "HitBox", 9.5f},
        {1 << 11, "HitBox", 9.5f},
        {1, "Crate", 14.5f},
        {-1284, "Wall", 4.5f},  // layers 0, 1, 8, 10 off
        {~((1 << 9) | (1 << 11)), "Crate", 14.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit, 100.0f, c.mask)) << c.mask;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expected) << c.mask;
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.mask;
        EXPECT_NEAR(hit.point.z, c.distance, 1e-5f) << c.mask;
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-6f) << c.mask;
    }
    // An empty mask finds nothing, and neither does one that leaves out exactly the three layers
    // in use.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 0));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, -1 & ~((1 << 9) | (1 << 11) | 1)));

    // The distance is measured along the unit direction.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, 4.49f, -1));
    // The limit is inclusive: the wall's face is at exactly 4.5, and 4.49 falls short. Were the
    // limit multiplied by the direction's length of 7, both rays would hit.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, 4.5f, -1));

    // A disabled collider or an inactive object is not there.
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "HitBox");
    // Enabled again first, so that the next miss can only come from the inactive object.
    wall->GetComponent<BoxCollider>()->SetEnabled(true);
    wall->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "HitBox");
    wall->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");

    // A ray that starts inside a collider does not hit it; a zero direction hits nothing.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
    // The start is the wall's centre, so the ray leaves the wall without a hit and goes on to the
    // trigger box.
    EXPECT_EQ(hit.collider->gameObject()->name(), "HitBox");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

// Works backwards from the answer: pick a point and its normal on a known surface, start a ray 5 m
// outside it, and expect the query to return that point, that normal and a distance of 5.
TEST_F(QueriesTest, RayHitsOnRotatedBoxSphereAndCapsuleAreExact) {
    // The local scale multiplies the x size, so the real box is 3 by 1 by 3. The three shapes are
    // far enough apart that a ray started 5 m from one is not blocked by another.
    GameObject* box = Box("Box", {3, 1, 2}, {2, 1, 3}, 0, {30, 45, 10});
    box->transform()->SetLocalScale({1.5f, 1, 1});
    GameObject* ball = Ball("Ball", {-6, 2, 1}, 0.75f);
    GameObject* pill = Create("Pill");
    pill->transform()->SetPosition({0, 3, -7});
    pill->transform()->SetEulerAngles({0, 0, 70});
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.4f);
    cap->SetHeight(3.0f);

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    auto check = [&](const char* what, const glm::dvec3& p, const glm::dvec3& n, Collider* expected) {
        // Any direction entering through p: p is where the ray first meets the convex shape.
        glm::dvec3 d;
        // Very short vectors are redrawn because they normalise badly. Directions with a dot
        // product above -0.2 are redrawn too, as they would leave the surface or graze it, where a
        // tiny rounding error moves the hit point a long way.
        do d = glm::dvec3(u(rng), u(rng), u(rng));
        while (glm::length(d) < 0.1 || glm::dot(glm::normalize(d), n) > -0.2);
        d = glm::normalize(d);
        const glm::dvec3 o = p - d * 5.0;
        RaycastHit hit;
        // The direction is tripled to show that its length does not affect the distance. A failed
        // ASSERT returns from this lambda only, so the loops go on with the next point.
        ASSERT_TRUE(Physics::Raycast(Vector3(o), Vector3(d) * 3.0f, hit, 20.0f)) << what;
        EXPECT_EQ(hit.collider.get(), expected) << what;
        EXPECT_NEAR(hit.distance, 5.0, 1e-4) << what;
        EXPECT_LT(glm::length(glm::dvec3(hit.point) - p), 1e-4) << what;
        // A dot product of 0.9999 allows the normal to be off by about 0.8 degrees.
        EXPECT_GT(glm::dot(glm::dvec3(hit.normal), n), 0.9999) << what;
    };

    // Box: points on each face, away from the edges.
    const glm::dvec3 half = glm::dvec3(2 * 1.5, 1, 3) * 0.5;
    const glm::dmat3 basis = glm::mat3_cast(glm::dquat(box->transform()->rotation()));
    const glm::dvec3 centre(box->transform()->position());
    for (int i = 0; i < 300; ++i) {
        // The axis changes with every i and the sign with every third, so the 300 rounds cover
        // each of the six faces 50 times.
        const int axis = i % 3;
        const double sign = (i / 3) % 2 ? 1.0 : -1.0;
        glm::dvec3 local(u(rng) * 0.9, u(rng) * 0.9, u(rng) * 0.9);
        local *= half;
        // The other two coordinates stay within 90 percent of the half extent, and this one is
        // moved onto the face itself.
        local[axis] = sign * half[axis];
        glm::dvec3 ln(0.0);
        ln[axis] = sign;
        check("box", centre + basis * local, basis * ln, box->GetComponent<Collider>());
    }
    // Sphere.
    for (int i = 0; i < 200; ++i) {
        glm::dvec3 n;
        do n = glm::dvec3(u(rng), u(rng), u(rng));
        while (glm::length(n) < 0.1);
        n = glm::normalize(n);
        // On a sphere the outward normal is also the direction from the centre, so n gives both
        // the point and the expected normal.
        check("sphere", glm::dvec3(-6, 2, 1) + n * 0.75, n, ball->GetComponent<Collider>());
    }
    // Capsule: its side and both caps.
    const glm::dmat3 pb = glm::mat3_cast(glm::dquat(pill->transform()->rotation()));
    // Column 1 of the rotation is the object's local y axis, along which the capsule lies.
    const glm::dvec3 axisDir = pb[1], pc(0, 3, -7);
    // The height of 3 includes both caps. The inner segment therefore reaches 1.5 - 0.4 = 1.1 each
    // way from the centre.
    const double halfCore = 1.5 - 0.4;
    for (int i = 0; i < 300; ++i) {
        glm::dvec3 n;
        do n = glm::dvec3(u(rng), u(rng), u(rng));
        while (glm::length(n) < 0.1);
        n = glm::normalize(n);
        glm::dvec3 core;
        if (i % 3 == 0) {
            // Removing the part along the axis leaves a normal at right angles to it, as on the
            // cylinder's side.
            n = glm::normalize(n - axisDir * glm::dot(n, axisDir));
            core = pc + axisDir * (u(rng) * halfCore);
        } else {
            const double end = i % 3 == 1 ? 1.0 : -1.0;
            // A normal pointing away from its cap is mirrored along the axis. With end = 1, an
            // axis part of -0.5 becomes +0.5 and the length stays 1.
            if (glm::dot(n, axisDir) * end < 0) n -= 2.0 * axisDir * glm::dot(n, axisDir);
            core = pc + axisDir * (end * halfCore);
        }
        check("capsule", core + n * 0.4, n, cap);
    }
}

// Reference: the slab test written out on its own, in double precision.
double ReferenceBoxHit(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& c, const glm::dmat3& b,
                       const glm::dvec3& h) {
    // The transpose of a rotation is its inverse, so this moves the ray into the box's own frame,
    // where the faces lie at -h and +h on each axis.
    const glm::dvec3 lo = glm::transpose(b) * (o - c), ld = glm::transpose(b) * d;
    double t0 = -1e300, t1 = 1e300;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces would divide by zero. It misses if it runs outside
        // them; otherwise this axis sets no limit.
        if (ld[i] == 0.0) {
            if (std::abs(lo[i]) > h[i]) return -1;
            continue;
        }
        double a = (-h[i] - lo[i]) / ld[i], e = (h[i] - lo[i]) / ld[i];
        // A ray going in the negative direction meets the far face first, so the two distances are
        // put in order.
        if (a > e) std::swap(a, e);
        t0 = std::max(t0, a);
        t1 = std::min(t1, e);
    }
    // The ray is inside the box between the last entry and the first exit. A negative entry means
    // that it starts inside the box or has it behind, and counts as a miss, as in the query. For a
    // unit box centred 5 m ahead the result is 4.5.
    return t0 <= t1 && t0 >= 0 ? t0 : -1;
}

// Bullet's own convex ray test errs on boxes by up to centimetres (and by
// tens of centimetres near edges); shots and sight lines need the exact answer.
TEST_F(QueriesTest, RaysAgainstManyRotatedBoxesMatchAnExactReference) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    struct Ref {
        glm::dvec3 c, h;
        glm::dmat3 b;
        Collider* collider;
    };
    std::vector<Ref> boxes;
    for (int i = 0; i < 60; ++i) {
        GameObject* go = Box(fmt::format("B{}", i), {u(rng) * 20, u(rng) * 5, u(rng) * 20},
                             {1 + u(rng) * 0.8f, 1 + u(rng) * 0.8f, 1 + u(rng) * 0.8f}, 0,
                             {u(rng) * 180, u(rng) * 180, u(rng) * 180});
        // The reference takes position, size and rotation back from the engine rather than from
        // the random numbers, so both sides work with the same rounded values.
        auto* bc = go->GetComponent<BoxCollider>();
        boxes.push_back({glm::dvec3(go->transform()->position()), glm::dvec3(bc->size()) * 0.5,
                         glm::mat3_cast(glm::dquat(go->transform()->rotation())), bc});
    }
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        // Aim near a box corner so that many rays graze edges.
        const Ref& target = boxes[static_cast<std::size_t>(i) % boxes.size()];
        // The three random signs choose one of the box's eight corners.
        const glm::dvec3 corner = target.c + target.b * (target.h * glm::dvec3(u(rng) > 0 ? 1 : -1, u(rng) > 0 ? 1 : -1,
                                                                               u(rng) > 0 ? 1 : -1));
        // Moves the aim up to 5 cm on each axis, so that some rays just hit and others just miss.
        const glm::dvec3 aim = corner + glm::dvec3(u(rng), u(rng), u(rng)) * 0.05;
        // The reference sees exactly the float ray the query gets (through
        // memory: the optimiser may otherwise keep the unrounded values).
        auto toFloat = [](double x) {
            volatile float f = static_cast<float>(x);
            return static_cast<float>(f);
        };
        const glm::dvec3 rawOrigin = aim + glm::dvec3(u(rng), u(rng), u(rng)) * 30.0;
        const Vector3 of(toFloat(rawOrigin.x), toFloat(rawOrigin.y), toFloat(rawOrigin.z));
        // The direction is taken from the origin after rounding, so the ray still passes close to
        // the aim point.
        const glm::dvec3 rawDir = glm::normalize(aim - glm::dvec3(of));
        const Vector3 df(toFloat(rawDir.x), toFloat(rawDir.y), toFloat(rawDir.z));
        // Rounding leaves the direction slightly off unit length. The query measures along the
        // unit direction, so the reference normalises it again in double precision.
        const glm::dvec3 o(of), d = glm::normalize(glm::dvec3(df));
        double best = 1e300;
        Collider* expected = nullptr;
        for (const Ref& b : boxes) {
            const double t = ReferenceBoxHit(o, d, b.c, b.b, b.h);
            // The nearest entry over all the boxes is the expected hit; on an exact tie the box
            // created first stays.
            if (t >= 0 && t < best) {
                best = t;
                expected = b.collider;
            }
        }
        RaycastHit hit;
        const bool got = Physics::Raycast(of, df, hit, 100.0f);
        if (!expected || best > 100.0) {
            // The message is built only when the check fails. In that case the query reported a
            // hit, so the collider it reads is set.
            EXPECT_FALSE(got) << "ray " << i << " hit " << hit.collider->gameObject()->name();
            continue;
        }
        ++hits;
        ASSERT_TRUE(got) << "ray " << i;
        EXPECT_NEAR(hit.distance, best, 1e-4)
            << "ray " << i << " " << hit.collider->gameObject()->name() << " vs " << expected->gameObject()->name();
        // A wrong distance has been reported already, and comparing the boxes would only report
        // the same failure again.
        if (std::abs(hit.distance - best) > 1e-4) continue;
        // Two boxes entered within the tolerance are equally right.
        if (hit.collider.get() != expected) {
            auto it = std::find_if(boxes.begin(), boxes.end(),
                                   [&](const Ref& b) { return b.collider == hit.collider.get(); });
            ASSERT_NE(it, boxes.end());
            // The box the query chose need not be the expected one, but the reference must put its
            // entry at the same distance.
            EXPECT_NEAR(ReferenceBoxHit(o, d, it->c, it->b, it->h), best, 1e-4) << "ray " << i;
        }
    }
    // Guards against a test that passes because nearly all of the 4000 rays miss.
    EXPECT_GT(hits, 1000);
}

// An endless ray (or the largest float as its length) goes as far as the level
// does, however far that is; it finds nothing beyond the last collider.
TEST_F(QueriesTest, AnEndlessRayReachesTheFarthestCollider) {
    // The near face is at 149995. Floats at this size are about 0.016 apart, which is why the
    // tolerance is 0.1 and not the usual 1e-5.
    Box("Far", {0, 0, 150000}, Vector3(10.0f));
    for (float length : {Physics::kInfinity, std::numeric_limits<float>::max()}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, length)) << length;
        EXPECT_NEAR(hit.distance, 149995.0f, 0.1f) << length;
        EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, length).size(), 1u) << length;
        ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, hit, length)) << length;
        // The sphere stops when its front touches the face, one radius earlier than the ray.
        EXPECT_NEAR(hit.distance, 149994.0f, 0.1f) << length;
        // From far beyond the level, back towards it and away.
        ASSERT_TRUE(Physics::Raycast({0, 0, 400000}, {0, 0, -1}, hit, length)) << length;
        // Coming from the other side, the ray meets the far face at 150005, and 400000 - 150005 =
        // 249995.
        EXPECT_NEAR(hit.distance, 249995.0f, 0.1f) << length;
        EXPECT_FALSE(Physics::Raycast({0, 0, 400000}, {0, 0, 1}, hit, length)) << length;
    }
}

// A mirrored object (a negative scale) carries its off-centre colliders to the
// mirrored side, alone or carried by a body.
TEST_F(QueriesTest, AMirroredObjectMirrorsItsCollidersCentres) {
    // Scale is applied before rotation. In the third case the centre (2, 0, 1) is mirrored to (-2,
    // 0, 1), and the 90 degree turn then takes it to (1, 0, 2).
    struct Case {
        Vector3 scale, euler;
        bool body;
        Vector3 at;  // where the collider's centre (2, 0, 1) lands
    } cases[] = {
        {{-1, 1, 1}, {0, 0, 0}, false, {-2, 0, 1}},
        {{1, 1, -2}, {0, 0, 0}, false, {2, 0, -2}},
        {{-1, 1, 1}, {0, 90, 0}, false, {1, 0, 2}},
        {{-1, 1, 1}, {0, 0, 0}, true, {-2, 0, 1}},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty engine, as a collider left from the case before could be
        // counted here.
        Engine::Get().Reset();
        GameObject* go = Create("Mirrored");
        go->transform()->SetEulerAngles(c.euler);
        go->transform()->SetLocalScale(c.scale);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetCenter({2, 0, 1});
        box->SetSize(Vector3(0.5f));
        // A kinematic body is not moved by gravity, so the collider stays where the case expects
        // it.
        if (c.body) go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        EXPECT_EQ(Physics::OverlapSphere(c.at, 0.1f).size(), 1u) << c.scale.x << " " << c.scale.z << " " << c.euler.y;
        // The unmirrored place must be empty too, or a collider present on both sides would pass.
        EXPECT_TRUE(Physics::OverlapSphere({2, 0, 1}, 0.1f).empty()) << c.scale.x << " " << c.scale.z;
    }
}

// The farthest box is created first, so creation order alone would give the wrong result. The
// twins share one place to show that equal distances keep their creation order.
TEST_F(QueriesTest, RaycastAllIsSortedAndLinecastGivesTheBlockerNearestTheStart) {
    Box("Far", {0, 0, 9}, Vector3(1), 9);
    Box("Near", {0, 0, 3}, Vector3(1), 9);
    Box("TwinA", {0, 0, 6}, Vector3(1), 11, Vector3(0), true);
    Box("TwinB", {0, 0, 6}, Vector3(1), 11, Vector3(0), true);
    // On the masked layer but 4 m to the side, so it must not appear in any of the results.
    Box("Aside", {4, 0, 6}, Vector3(1), 9);

    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100)),
              (std::vector<std::string>{"Near", "TwinA", "TwinB", "Far"}));
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, 512)), (std::vector<std::string>{"Near", "Far"}));
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, -513)),
              (std::vector<std::string>{"TwinA", "TwinB"}));
    // The twins' faces are at 5.5, just beyond this limit.
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 5.4f)), (std::vector<std::string>{"Near"}));

    RaycastHit hit;
    // Run from z = 12 back to 0, the line meets the box named "Far" first, on its back face at
    // 9.5.
    ASSERT_TRUE(Physics::Linecast({0, 0, 12}, {0, 0, 0}, hit, 512));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-5f);
    // The near box begins at 2.5. A line ending at 2.6 is blocked and one ending at 2.4 is not, so
    // the end point limits the line.
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 2.6f}, 512));
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 2.4f}, 512));
    EXPECT_FALSE(Physics::Linecast({0, 2, 0}, {0, 2, 12}, 512));  // above everything
    EXPECT_FALSE(Physics::Linecast({0, 0, 4}, {0, 0, 8}, 512));   // only the triggers lie between
    EXPECT_TRUE(Physics::Linecast({0, 0, 4}, {0, 0, 8}, -1));
}

// A single cast ignores a collider it already overlaps at the start, while the All versions list
// it with distance 0. "Touching" reaches from z = 0.15 to 0.65 to test this, and ~256 leaves out
// the ball on layer 8.
TEST_F(QueriesTest, SphereAndCapsuleCastsAreExactAndStartingOverlapsOnlyCountInAll) {
    Box("Wall", {0, 1, 10}, {10, 4, 1}, 9);
    GameObject* post = Box("Post", {0.75f, 1, 5}, {0.5f, 4, 0.5f}, 11, Vector3(0), true);  // 0.5 m beside the axis
    Box("Touching", {0, 1, 0.4f}, Vector3(0.5f), 9);
    Ball("Me", {0, 1, 0}, 0.5f, 8);

    RaycastHit hit;
    // Radius 0.3 along z: the wall's face is at z = 9.5.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.3f, {0, 0, 1}, hit, 20, ~256));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
    // The distance is how far the centre travels: 9.5 minus the radius of 0.3. The hit point lies
    // on the wall itself.
    EXPECT_NEAR(hit.distance, 9.2f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    // A wider sphere brushes the post's edge first: centre 0.5 from its face.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.55f, {0, 0, 1}, hit, 20, ~256));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Post");
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-4f);
    // At contact the centre is 0.55 from the post's edge and 0.5 to its side, so it is sqrt(0.3025
    // - 0.25), about 0.229, short of the edge along z. The expected distance is about 4.521.
    const double along = std::sqrt(0.55 * 0.55 - 0.5 * 0.5);
    EXPECT_NEAR(hit.distance, 4.75 - along, 1e-4);
    // A radius of 0.45 is less than the 0.5 m gap, so the sphere passes the post.
    EXPECT_FALSE(Physics::SphereCast({0, 1, 0}, 0.45f, {0, 0, 1}, hit, 20, 1 << 11));

    std::vector<RaycastHit> all = Physics::SphereCastAll({0, 1, 0}, 0.55f, {0, 0, 1}, 20, ~256);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Touching", "Post", "Wall"}));
    EXPECT_EQ(all[0].distance, 0.0f);

    // A capsule lying across x reaches the post's face with its end.
    ASSERT_TRUE(Physics::CapsuleCast({-0.3f, 1, 0}, {0.6f, 1, 0}, 0.2f, {0, 0, 1}, hit, 20, ~256));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Post");
    EXPECT_NEAR(hit.distance, 4.75f - 0.2f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-4f);
    // With the post out of the way, the same cast must go on to the wall.
    post->GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::CapsuleCast({-0.3f, 1, 0}, {0.6f, 1, 0}, 0.2f, {0, 0, 1}, hit, 20, ~256));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
    EXPECT_NEAR(hit.distance, 9.5f - 0.2f, 1e-4f);
    post->GetComponent<Collider>()->SetEnabled(true);

    // The aim-assist sweep: from p to p + f along f, every layer but 8.
    all = Physics::CapsuleCastAll({0, 1, 0}, {0, 1, 1}, 0.2f, {0, 0, 1}, 100, ~256);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Touching", "Wall"}));
    // The capsule's front end starts 1 m ahead, and its radius adds 0.2. It therefore travels only
    // 8.3 m before it touches the wall.
    EXPECT_NEAR(all[1].distance, 9.5f - 1.0f - 0.2f, 1e-4f);
    all = Physics::CapsuleCastAll({0.35f, 1, 0}, {0.35f, 1, 1}, 0.2f, {0, 0, 1}, 100, ~256);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Touching", "Post", "Wall"}));
    // The front end sphere meets the post's near edge, 0.15 m to the side.
    EXPECT_NEAR(all[1].distance, 4.75 - std::sqrt(0.2 * 0.2 - 0.15 * 0.15) - 1.0, 1e-4);
    // Mask 256 selects layer 8 alone, the one left out above. The ball surrounds the start and is
    // still listed.
    EXPECT_EQ(Names(Physics::CapsuleCastAll({0.35f, 1, 0}, {0.35f, 1, 1}, 0.2f, {0, 0, 1}, 100, 256)),
              (std::vector<std::string>{"Me"}));
}

// The volume itself is tested, not its bounding box, and the order of the results does not depend
// on distance.
TEST_F(QueriesTest, OverlapsTestTheVolumeAndComeInCreationOrder) {
    // Created far to near; the order stays the creation order.
    Ball("Far", {1.4f, 0, 0}, 0.5f, 13);
    // The near face is at x = 0.3, which the two CheckSphere calls below use as their limit.
    Box("HitBox", {0.5f, 0, 0}, Vector3(0.4f), 11, Vector3(0), true);
    GameObject* off = Ball("Off", {0, 0.3f, 0}, 0.2f, 13);
    Box("Corner", {1.2f, 1.2f, 0}, Vector3(1.0f), 13);    // its corner (0.7, 0.7) is 0.99 away
    Box("NotQuite", {1.4f, 1.4f, 0}, Vector3(1.0f), 13);  // corner 1.27 away, though its bounds touch
    Box("Player", {-0.5f, 0, 0}, Vector3(0.5f), 8);
    off->GetComponent<Collider>()->SetEnabled(false);

    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)),
              (std::vector<std::string>{"Far", "HitBox", "Corner", "Player"}));
    // 8448 is 8192 + 256, which selects layers 13 and 8 and so drops the trigger box on layer 11.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, 8448)),
              (std::vector<std::string>{"Far", "Corner", "Player"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, 1 << 11)), (std::vector<std::string>{"HitBox"}));
    // -2305 is every bit except 2048 and 256, so layers 11 and 8 are left out.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f, -2305)), (std::vector<std::string>{"Far", "Corner"}));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.3f, 1 << 11));
    // Touching counts as overlap: a radius of 0.3 just reaches the box and 0.29 does not.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.29f, 1 << 11));
    off->GetComponent<Collider>()->SetEnabled(true);
    // Enabled again, the small ball is the only one within 0.2; its surface begins 0.1 above the
    // origin.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.2f)), (std::vector<std::string>{"Off"}));

    // A box turned 45 degrees reaches further along its diagonal.
    EXPECT_EQ(Names(Physics::OverlapBox({-2.0f, 0, 0}, {1.0f, 1.0f, 1.0f}, kIdentity, 256)),
              std::vector<std::string>{});
    // The sizes are half extents. Unturned, the box ends at x = -1, short of the player's face at
    // -0.75. Turned, its corner reaches -2 + 1.414, about -0.59.
    EXPECT_EQ(Names(Physics::OverlapBox({-2.0f, 0, 0}, {1.0f, 1.0f, 1.0f}, Euler(0, 0, 45), 256)),
              (std::vector<std::string>{"Player"}));
    EXPECT_EQ(Names(Physics::OverlapBox({2.0f, 0, 0}, {0.2f, 0.2f, 0.2f}, kIdentity)),
              (std::vector<std::string>{"Far"}));
}

// No frame is run in this test, so each ray has to pick up the change to transform, collider or
// parent made just before it.
TEST_F(QueriesTest, QueriesSeeTransformsAsTheyAreNow) {
    GameObject* crate = Box("Crate", {0, 0, 5});
    GameObject* holder = Create("Holder");
    GameObject* child = Box("Child", {0, 0, 0}, Vector3(1), 0);
    // Passing false keeps the local position, so the child ends up at the holder's own place.
    child->transform()->SetParent(holder->transform(), false);
    holder->transform()->SetPosition({0, 0, 20});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    crate->transform()->SetPosition({0, 0, 7});  // no physics step in between
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);
    crate->transform()->SetLocalScale({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Three times the depth gives a half extent of 1.5, and 7 - 1.5 = 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-5f);
    crate->GetComponent<BoxCollider>()->SetCenter({0, 0, 1});  // scaled with the object
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The centre offset of 1 is scaled to 3, which puts the middle at z = 10 and the near face at
    // 8.5.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-5f);
    // Takes the crate out of the way so that the ray can reach the child behind it.
    crate->SetActive(false);

    // Moving the parent moves the child's collider.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject(), child);
    EXPECT_NEAR(hit.distance, 19.5f, 1e-5f);
    holder->transform()->SetPosition({0, 0, 30});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-5f);
    // Re-parenting does too.
    GameObject* other = Create("Other");
    other->transform()->SetPosition({0, 0, 12});
    child->transform()->SetParent(other->transform(), false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 11.5f, 1e-5f);
    // The hit reports the object that holds the collider, not its parent. Without a body on it or
    // above it, rigidbody() is null.
    EXPECT_EQ(hit.transform(), child->transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

// The controller takes part in queries like any other collider, without a separate collider
// component on the player.
TEST_F(QueriesTest, TheControllerCapsuleIsAColliderOnItsLayer) {
    GameObject* player = Create("Player");
    player->SetLayer(8);
    player->transform()->SetPosition({0, 1, 5});
    auto* cc = player->AddComponent<CharacterController>();
    cc->SetRadius(0.4f);
    cc->SetHeight(1.8f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 20, 2304));  // enemy guns: layers 8 and 11
    EXPECT_EQ(hit.collider.get(), cc);
    EXPECT_NEAR(hit.distance, 4.6f, 1e-5f);
    // -257 is every layer except 8, the player's own, so nothing is left to hit.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 20, -257));
    ASSERT_TRUE(Physics::Raycast({0, 3, 5}, {0, -1, 0}, hit, 20, 256));
    // The capsule is centred at y = 1 and is 1.8 high, so its top is at 1.9.
    EXPECT_NEAR(hit.point.y, 1.9f, 1e-5f);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.5f, 5.5f}, 0.2f, 256)), (std::vector<std::string>{"Player"}));
    EXPECT_NEAR(cc->bounds().extents.y, 0.9f, 1e-5f);
}

// The mesh is a flat sheet of two triangles with no inside, so the overlaps below count only where
// a shape reaches the surface itself.
TEST_F(QueriesTest, MeshCollidersAreHitFromBothSides) {
    GameObject* floor = Create("Floor");
    floor->SetLayer(9);
    floor->transform()->SetPosition({0, -1, 0});
    floor->transform()->SetLocalScale({2, 1, 2});
    // Scaled by 2, the 10 m square covers -10 to 10 in x and z. That is why x = 8 is hit and x =
    // 11 is not.
    floor->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 2, 0, 2, 3});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({8, 4, 8}, {0, -1, 0}, hit, 10, 512));  // inside the scaled mesh only
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
    ASSERT_TRUE(Physics::Raycast({0, -3, 0}, {0, 1, 0}, hit, 10, 512));
    // Seen from below the normal points down: it faces the side the ray comes from, not a fixed
    // side of the triangle.
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-6f);
    EXPECT_FALSE(Physics::Raycast({11, 4, 0}, {0, -1, 0}, hit, 10, 512));
    EXPECT_TRUE(Physics::CheckSphere({3, -0.6f, 3}, 0.41f, 512));
    // The centre is 0.4 above the sheet, so 0.41 reaches it and 0.39 does not.
    EXPECT_FALSE(Physics::CheckSphere({3, -0.6f, 3}, 0.39f, 512));
    ASSERT_TRUE(Physics::SphereCast({0, 2, 0}, 0.5f, {0, -1, 0}, hit, 10, 512));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_EQ(Physics::OverlapBox({0, -0.5f, 0}, {1, 0.49f, 1}).size(), 0u);
    // The box's underside is at -0.99 in the first call and at -1.01 here, which crosses the sheet
    // at -1.
    EXPECT_EQ(Physics::OverlapBox({0, -0.5f, 0}, {1, 0.51f, 1}).size(), 1u);
}

TEST_F(QueriesTest, BadMeshIndicesAreReportedAndSkipped) {
    GameObject* go = Create("Broken");
    // The second triangle uses index 7 although there are only three vertices. It must be dropped
    // with an error while the first one still works.
    go->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 7});
    RaycastHit hit;
    // At x = z = 0.2 the ray falls inside the valid triangle, where x + z is less than 1.
    EXPECT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}, hit));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refers to a vertex outside")) << log.Dump();
}

}  // namespace
