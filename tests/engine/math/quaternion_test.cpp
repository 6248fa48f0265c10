/*
 * Checks the rotation functions: which way positive angles turn, the order of Euler angles, and
 * the inputs that have no direction, no axis or no length. The first test ties Euler and AngleAxis
 * to plain vectors, and later tests use those two to state their expected turns. Results are
 * compared by effect, either through a rotated vector with Near or as a turn with SameRotation,
 * because one turn has two quaternions. Angles are in degrees throughout.
 */
#include "engine/math/quaternion.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/vector.h"

namespace engine {
namespace {

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    // A NaN distance fails this comparison, so a broken vector is reported as a mismatch.
    if (Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q are equal turns.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f) {
    // The dot product of two unit quaternions is the cosine of half the angle between the turns,
    // and its sign flips with q and -q, hence the absolute value. Near 1 the cosine is flat: a
    // tolerance of 1e-5 accepts turns up to about half a degree apart, so finer checks use Angle
    // or Near.
    if (std::fabs(std::fabs(Dot(Normalized(a), Normalized(b))) - 1.0f) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

const Vector3 kForward{0, 0, 1};
const Vector3 kUp{0, 1, 0};
const Vector3 kRight{1, 0, 0};

TEST(Quaternion, ConventionFacts) {
    // Yaw turns forward to the right, +pitch looks down, roll turns right into up.
    EXPECT_TRUE(Near(AngleAxis(90, kUp) * kForward, kRight));
    EXPECT_TRUE(Near(AngleAxis(90, kRight) * kForward, Vector3(0, -1, 0)));
    EXPECT_TRUE(Near(Euler(0, 90, 0) * kForward, kRight));
    EXPECT_TRUE(Near(Euler(90, 0, 0) * kForward, Vector3(0, -1, 0)));
    EXPECT_TRUE(Near(Euler(0, 0, 90) * kRight, kUp));
    // Yaw is outermost: q = yaw * pitch * roll.
    const Vector3 e{30, 50, 70};
    // A product applies its rightmost turn first, so roll happens in the object's own frame, then
    // pitch, then yaw about the world's up.
    EXPECT_TRUE(SameRotation(Euler(e), AngleAxis(e.y, kUp) * AngleAxis(e.x, kRight) * AngleAxis(e.z, kForward)));
    // Pitch then yaw: looking 45 down after turning right.
    EXPECT_TRUE(Near(Euler(45, 90, 0) * kForward, Vector3(std::sqrt(0.5f), -std::sqrt(0.5f), 0)));
}

TEST(Quaternion, EulerReadsBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Negative angles come back with 360 added, so -10 reads as 350, and whole turns drop out, so
    // 725 reads as 5. At a pitch of 90, yaw and roll turn about the same line and only their
    // difference is known: yaw 30 with roll 10 reads as yaw 20, roll 0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 90, 0}, {0, 90, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, 270, 0}, {0, 270, 0}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 725, 0}, {0, 5, 0}},
        {{350, 0, 0}, {350, 0, 0}},
        {{0, 90, 90}, {0, 90, 90}},
        {{45, 200, 300}, {45, 200, 300}},
        {{89, 10, 20}, {89, 10, 20}},
        // Past straight down the same turn reads back with pitch below 90.
        {{100, 0, 0}, {80, 180, 180}},
        // Straight up or down: the whole turn goes into yaw.
        {{90, 30, 0}, {90, 30, 0}},
        {{270, 40, 0}, {270, 40, 0}},
        {{90, 30, 10}, {90, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        const Vector3 out = EulerAngles(Euler(c.in));
        for (int i = 0; i < 3; ++i) {
            // The range is half open: exactly 360 must read as 0. The comparison below treats the
            // two as equal, so only these checks catch it.
            EXPECT_GE(out[i], 0.0f);
            EXPECT_LT(out[i], 360.0f);
            // Compare as angles, so 359.9999 and 0 agree.
            EXPECT_NEAR(std::remainder(out[i] - c.out[i], 360.0f), 0.0f, 2e-3f) << "component " << i;
        }
    }
}

TEST(Quaternion, EulerRoundTripOfAnyRotationIsTheSameTurn) {
    for (int i = 0; i < 500; ++i) {
        // The multipliers share no factor with 360 or 720, so the angles spread over their whole
        // ranges without random numbers, and a failure repeats on each run.
        const Vector3 e{static_cast<float>((i * 37) % 360) - 180.0f, static_cast<float>((i * 53) % 720) - 360.0f,
                        static_cast<float>((i * 71) % 360)};
        const Quaternion q = Euler(e);
        const Vector3 back = EulerAngles(q);
        SCOPED_TRACE(::testing::Message() << "Euler(" << e.x << ", " << e.y << ", " << e.z << ")");
        // The angles may differ from the input, as a pitch of 100 reads back as 80 with yaw and
        // roll turned by 180, so the turns are compared instead.
        EXPECT_TRUE(SameRotation(Euler(back), q));
        EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f);
    }
}

TEST(Quaternion, EulerOfYawOnlyProductsKeepsPitchAndRollExactlyZero) {
    // Callers test the pitch against thresholds (350 = looking up), so a yaw
    // must not come back as 359.9999 of pitch.
    const Vector3 e = EulerAngles(Euler(0, 30, 0) * Euler(0, 100, 0) * LookRotation(Vector3(1, 0, -1)));
    // Compared exactly, without a tolerance: the smallest negative rounding error would wrap to
    // almost 360.
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_EQ(e.z, 0.0f);
    // The direction (1, 0, -1) lies 135 degrees to the right of forward, and 30 + 100 + 135 = 265.
    EXPECT_NEAR(e.y, 265.0f, 1e-3f);
}

TEST(Quaternion, ZeroQuaternionReadsAsIdentity) {
    // Four zeros have no length to normalize by, and dividing by it would give NaN. The functions
    // take such a value as no turn, which makes half way from it to a yaw of 90 a yaw of 45.
    const Quaternion zero = MakeQuaternion(0, 0, 0, 0);
    EXPECT_EQ(EulerAngles(zero), Vector3(0.0f));
    EXPECT_TRUE(SameRotation(Lerp(zero, Euler(0, 90, 0), 0.0f), kIdentity));
    EXPECT_TRUE(SameRotation(Lerp(zero, Euler(0, 90, 0), 1.0f), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Lerp(zero, Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Slerp(zero, Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Slerp(zero, zero, 0.5f), kIdentity));
    EXPECT_TRUE(SameRotation(Inverse(zero), kIdentity));
    EXPECT_TRUE(IsFinite(RotateTowards(zero, zero, 10)));
    EXPECT_EQ(Angle(zero, kIdentity), 0.0f);
}

TEST(Quaternion, LookRotation) {
    EXPECT_TRUE(SameRotation(LookRotation(kForward), kIdentity));
    // A zero or very short direction gives no usable heading, so the result is the identity.
    // Longer vectors count by direction alone, as (0, 0, -5) shows below.
    EXPECT_TRUE(SameRotation(LookRotation(Vector3(0, 0, 0)), kIdentity));
    EXPECT_TRUE(SameRotation(LookRotation(Vector3(1e-7f, 0, 0)), kIdentity));
    EXPECT_TRUE(SameRotation(LookRotation(kRight), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(LookRotation(Vector3(0, 0, -5)), Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(LookRotation(Vector3(0, -1, 1)), Euler(45, 0, 0)));

    // Forward lands on the direction, up stays in the plane of forward and up.
    const Vector3 direction = Normalized(Vector3(3, -2, 5));
    const Quaternion q = LookRotation(direction);
    EXPECT_TRUE(Near(q * kForward, direction));
    // A level right axis means no roll. An upside-down view has a level right axis too, so the
    // next check on the up axis is needed to rule it out.
    EXPECT_NEAR(Dot(q * kRight, kUp), 0.0f, 1e-5f);
    EXPECT_GT(Dot(q * kUp, kUp), 0.0f);

    // A custom up: roll the view onto its side.
    EXPECT_TRUE(Near(LookRotation(kForward, kRight) * kUp, kRight));
}

TEST(Quaternion, LookRotationAlongUpStillPointsThere) {
    // Along the up axis the cross product of up and direction vanishes and leaves no right axis,
    // so another one has to be chosen to keep NaN out of the result.
    for (const Vector3& d : {kUp, Vector3(0, -3, 0)}) {
        const Quaternion q = LookRotation(d);
        ASSERT_TRUE(IsFinite(q));
        EXPECT_TRUE(Near(q * kForward, Normalized(d)));
    }
    // These fix which of the possible rolls is chosen when looking straight up or down: a plain
    // pitch with no yaw.
    EXPECT_TRUE(SameRotation(LookRotation(kUp), Euler(-90, 0, 0)));
    EXPECT_TRUE(SameRotation(LookRotation(Vector3(0, -1, 0)), Euler(90, 0, 0)));
    // A zero up behaves the same way instead of failing.
    EXPECT_TRUE(Near(LookRotation(kRight, Vector3(0.0f)) * kForward, kRight));
}

TEST(Quaternion, FromToRotation) {
    EXPECT_TRUE(Near(FromToRotation(kForward, kRight) * kForward, kRight));
    EXPECT_TRUE(SameRotation(FromToRotation(kForward, kRight), Euler(0, 90, 0)));
    // Only directions count, so a longer vector the same way needs no turn; a zero vector has no
    // direction and gives none either.
    EXPECT_TRUE(SameRotation(FromToRotation(kUp, kUp * 3.0f), kIdentity));
    EXPECT_TRUE(SameRotation(FromToRotation(Vector3(0.0f), kUp), kIdentity));
    const Vector3 a = Normalized(Vector3(1, 2, 3)), b = Normalized(Vector3(-4, 1, 0.5f));
    EXPECT_TRUE(Near(FromToRotation(a, b) * a, b));
    // Many turns carry a onto b. Requiring the angle between the vectors picks the shortest one,
    // without extra twist about b.
    EXPECT_NEAR(Angle(FromToRotation(a, b), kIdentity), Angle(a, b), 1e-3f);
}

TEST(Quaternion, FromToRotationOfOppositeVectors) {
    // Forward to back turns about up (a half turn of yaw), not through the floor.
    const Quaternion back = FromToRotation(kForward, -kForward);
    // Opposite vectors have a zero cross product, so the axis cannot come from them. Stopping here
    // on NaN keeps the checks below meaningful.
    ASSERT_TRUE(IsFinite(back));
    EXPECT_TRUE(Near(back * kForward, -kForward));
    EXPECT_TRUE(Near(back * kUp, kUp));
    // Up to down has no such axis and still works.
    const Quaternion down = FromToRotation(kUp, -kUp);
    ASSERT_TRUE(IsFinite(down));
    EXPECT_TRUE(Near(down * kUp, -kUp));
    const Vector3 d = Normalized(Vector3(1, 1, 1));
    // A diagonal lies along none of the main axes, so the chosen axis must really be made
    // perpendicular to it.
    EXPECT_TRUE(Near(FromToRotation(d, -d) * d, -d));
    // Nearly opposite keeps its own axis instead of snapping to a half turn.
    const Vector3 almostBack = Normalized(Vector3(0.001f, 0, -1));
    // The vector is 0.001 radians short of straight back. The tolerance of 1e-5 is well below that
    // gap, so a snapped half turn would fail.
    EXPECT_TRUE(Near(FromToRotation(kForward, almostBack) * kForward, almostBack, 1e-5f));
    // Lengths of 2 and 7 check that opposite vectors are recognised by direction and not by the
    // raw size of their dot product.
    EXPECT_TRUE(Near(FromToRotation(kForward * 2.0f, -kForward * 7.0f) * kForward, -kForward));
}

TEST(Quaternion, SlerpAndLerpEndpointsAndClamping) {
    const Quaternion a = Euler(10, 20, 30), b = Euler(-40, 120, 5);
    using Blend = Quaternion (*)(const Quaternion&, const Quaternion&, float);
    // The casts pick the quaternion overloads, since vectors have functions of the same names.
    for (Blend blend : {Blend(&Slerp), Blend(&Lerp)}) {
        EXPECT_TRUE(SameRotation(blend(a, b, 0), a));
        EXPECT_TRUE(SameRotation(blend(a, b, 1), b));
        EXPECT_TRUE(SameRotation(blend(a, b, -2), a));
        EXPECT_TRUE(SameRotation(blend(a, b, 3), b));
        // Mixing components cuts across the arc and gives a length below 1, so Lerp has to
        // normalize its result.
        EXPECT_NEAR(Dot(blend(a, b, 0.3f), blend(a, b, 0.3f)), 1.0f, 1e-5f);
    }
    // Slerp moves at constant speed: a third of the way is a third of the angle.
    EXPECT_NEAR(Angle(a, Slerp(a, b, 1.0f / 3.0f)), Angle(a, b) / 3.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(Slerp(Euler(0, 0, 0), Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)));
    // Unclamped goes on past the end.
    EXPECT_TRUE(SameRotation(SlerpUnclamped(Euler(0, 0, 0), Euler(0, 90, 0), 2.0f), Euler(0, 180, 0)));
}

TEST(Quaternion, BlendsTakeTheShorterArc) {
    const Quaternion a = Euler(0, 10, 0);
    const Quaternion b = Euler(0, 350, 0);
    // The same turn as b with the opposite sign. Whichever sign b has, one of the two has a
    // negative dot product with a, and without flipping it the blend would go the long way and end
    // near a yaw of 180.
    const Quaternion negatedB = MakeQuaternion(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), kIdentity));
    EXPECT_TRUE(SameRotation(Slerp(a, negatedB, 0.5f), kIdentity));
    EXPECT_TRUE(SameRotation(Lerp(a, negatedB, 0.5f), kIdentity));
}

TEST(Quaternion, RotateTowards) {
    const Quaternion from = Euler(0, 0, 0), to = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 30), Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 120), to));
    // With no angle left, dividing the step by the angle would be a division by zero.
    EXPECT_TRUE(SameRotation(RotateTowards(to, to, 5), to));
}

TEST(Quaternion, AngleInverseAndAxis) {
    EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 90, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 350, 0)), 20.0f, 1e-3f);
    EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 180, 0)), 180.0f, 1e-4f);
    // Half of 0.05 degrees has a cosine only about 1e-7 below 1, which is one or two float steps.
    // An arccosine of a float dot product would miss this tolerance.
    EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 0.05f, 0)), 0.05f, 1e-4f);
    EXPECT_LT(Angle(Euler(5, 6, 7), Euler(5, 6, 7)), 1e-3f);
    const Quaternion q = Euler(12, 34, 56);
    EXPECT_TRUE(SameRotation(q * Inverse(q), kIdentity));
    // A zero axis gives no turn, and the length of an axis does not scale the angle.
    EXPECT_TRUE(SameRotation(AngleAxis(90, Vector3(0.0f)), kIdentity));
    EXPECT_TRUE(SameRotation(AngleAxis(90, Vector3(0, 5, 0)), Euler(0, 90, 0)));
}

}  // namespace
}  // namespace engine
