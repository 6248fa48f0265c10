/*
 * Checks the vector functions on worked values and on inputs without a direction, where a plain
 * formula would divide by zero. Near compares by distance where rounding is expected; exact
 * equality is kept for results such as the zero vector. Slerp and SmoothDamp get tests of their
 * own because they must hold properties over a whole motion, such as even turning and no
 * overshoot.
 */
#include "engine/math/vector.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/mathf.h"

namespace engine {
namespace {

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    // NaN in either vector makes this comparison false and so fails the check.
    if (Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST(Vector, NormalizedIsZeroAtOrBelowTheThreshold) {
    EXPECT_EQ(Normalized(Vector3(0.0f)), Vector3(0.0f));
    // The threshold itself still counts as zero, and the result is exactly zero, not a tiny
    // vector. At twice the threshold, below, the result has full unit length.
    EXPECT_EQ(Normalized(Vector3(1e-5f, 0, 0)), Vector3(0.0f));
    EXPECT_EQ(Normalized(Vector3(6e-6f, 6e-6f, 0)), Vector3(0.0f));  // length 8.5e-6
    EXPECT_TRUE(Near(Normalized(Vector3(2e-5f, 0, 0)), Vector3(1, 0, 0)));
    EXPECT_TRUE(Near(Normalized(Vector3(3, 0, 4)), Vector3(0.6f, 0, 0.8f)));
    EXPECT_EQ(Normalized(Vector2(0.0f)), Vector2(0.0f));
}

TEST(Vector, AngleEdgeCases) {
    struct Case {
        Vector3 a, b;
        float degrees;
    };
    // The last rows stress the formula. Squaring 1e20 gives 1e40, beyond the float maximum of
    // about 3.4e38, so the lengths cannot be squared in float.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},
        {{1, 0, 0}, {5, 0, 0}, 0},
        {{1, 0, 0}, {-2, 0, 0}, 180},
        {{1, 0, 0}, {1, 1, 0}, 45},
        {{0, 0, 0}, {1, 0, 0}, 0},  // no direction: 0, never NaN
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},   // |a||b| = 1e-16 < 1e-15
        {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90},  // 1e-14 is still measured
        {{1e20f, 0, 0}, {0, 1e20f, 0}, 90},  // no overflow for long vectors
        // Nearly parallel: the cosine rounds above 1 and must be clamped.
        {{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, 0},
    };
    for (const Case& c : cases) {
        const float angle = Angle(c.a, c.b);
        EXPECT_FALSE(std::isnan(angle));
        // The arccosine is steep near 1: one float step in the cosine there is already about 0.02
        // degrees, hence the wide tolerance.
        EXPECT_NEAR(angle, c.degrees, 0.05f) << c.a.x << "," << c.a.y << " / " << c.b.x << "," << c.b.y;
    }
    EXPECT_NEAR(Angle(Vector2(1, 0), Vector2(0, -1)), 90.0f, 1e-4f);
    EXPECT_EQ(Angle(Vector2(0, 0), Vector2(0, -1)), 0.0f);
}

TEST(Vector, SignedAngleFollowsTheRotationSense) {
    const Vector3 up{0, 1, 0};
    // Rotating forward about +y by +90 gives right, so that turn is positive.
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, up), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {-1, 0, 0}, up), -90.0f, 1e-4f);
    // Looking along the opposite axis turns the same motion around, so the sign flips.
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, -up), -90.0f, 1e-4f);
}

TEST(Vector, Projections) {
    // The normal need not have unit length: the dot product is 10, the squared length 25, and 10 /
    // 25 * 5 = 2 is taken off y. A normal too short to give a direction leaves the vector as it
    // is.
    EXPECT_TRUE(Near(ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(Near(ProjectOnPlane({1, 2, 3}, {0, 0, 0}), {1, 2, 3}));
    EXPECT_TRUE(Near(ProjectOnPlane({1, 2, 3}, {0, 1e-7f, 0}), {1, 2, 3}));
    EXPECT_TRUE(Near(Project({1, 2, 3}, {0, 5, 0}), {0, 2, 0}));
    // Projecting on nothing gives zero, so Project and ProjectOnPlane still add up to the input
    // vector.
    EXPECT_TRUE(Near(Project({1, 2, 3}, {0, 0, 0}), {0, 0, 0}));
    // The part along the normal is taken off twice: y goes from -1 to -1 + 2 = 1.
    EXPECT_TRUE(Near(Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0}));
    EXPECT_TRUE(Near(Scale({1, 2, 3}, {2, 0, -1}), {2, 0, -3}));
    EXPECT_TRUE(Near(Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}));
}

TEST(Vector, ClampMagnitudeAndMoveTowards) {
    EXPECT_TRUE(Near(ClampMagnitude({3, 0, 4}, 1), {0.6f, 0, 0.8f}));
    // The vector is 5 long, below the limit of 10, and is not stretched to it.
    EXPECT_TRUE(Near(ClampMagnitude({3, 0, 4}, 10), {3, 0, 4}));
    EXPECT_TRUE(Near(MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    EXPECT_TRUE(Near(MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0}));
    // Both the distance and the step are zero, so a plain step / distance would give NaN.
    EXPECT_TRUE(Near(MoveTowards({1, 1, 1}, {1, 1, 1}, 0), {1, 1, 1}));
}

TEST(Vector, Lerps) {
    EXPECT_TRUE(Near(Lerp(Vector3(0, 0, 0), Vector3(10, 20, 0), 0.25f), {2.5f, 5, 0}));
    EXPECT_TRUE(Near(Lerp(Vector3(0, 0, 0), Vector3(10, 20, 0), 2), {10, 20, 0}));
    EXPECT_TRUE(Near(Lerp(Vector3(0, 0, 0), Vector3(10, 20, 0), -1), {0, 0, 0}));
    EXPECT_TRUE(Near(LerpUnclamped(Vector3(0, 0, 0), Vector3(10, 20, 0), 2), {20, 40, 0}));
    EXPECT_EQ(Lerp(Vector2(0, 0), Vector2(2, 4), 0.5f), Vector2(1, 2));
}

TEST(Vector, SlerpTurnsAndScales) {
    // Forward (length 1) to right (length 3): half way is 45 degrees, length 2.
    const Vector3 half = Slerp({0, 0, 1}, {3, 0, 0}, 0.5f);
    // Length and direction are blended separately: 1 + (3 - 1) * 0.5 = 2. A straight lerp would
    // give (1.5, 0, 0.5), only about 1.58 long.
    EXPECT_NEAR(Magnitude(half), 2.0f, 1e-5f);
    EXPECT_TRUE(Near(Normalized(half), Normalized(Vector3(1, 0, 1))));
    EXPECT_TRUE(Near(Slerp({0, 0, 1}, {3, 0, 0}, 0), {0, 0, 1}));
    EXPECT_TRUE(Near(Slerp({0, 0, 1}, {3, 0, 0}, 1), {3, 0, 0}));
    EXPECT_TRUE(Near(Slerp({0, 0, 1}, {3, 0, 0}, 5), {3, 0, 0}));
    // Opposite directions turn through the side, staying horizontal.
    const Vector3 side = Slerp({0, 0, 1}, {0, 0, -1}, 0.5f);
    // With y and z at 0 and the length kept at 1, the vector points along x; either side is
    // accepted.
    EXPECT_NEAR(Magnitude(side), 1.0f, 1e-5f);
    EXPECT_NEAR(side.y, 0.0f, 1e-5f);
    EXPECT_NEAR(side.z, 0.0f, 1e-5f);
    // A zero end has no direction: plain lerp.
    EXPECT_TRUE(Near(Slerp({0, 0, 0}, {0, 0, 4}, 0.5f), {0, 0, 2}));
    // A small step turns by the fraction of the angle.
    EXPECT_NEAR(Angle(Vector3(0, 0, 1), Slerp({0, 0, 1}, {1, 0, 0}, 0.1f)), 9.0f, 1e-3f);
}

TEST(Vector, SmoothDampConvergesWithoutOvershoot) {
    // The velocity belongs to this one motion and must be kept from frame to frame; resetting it
    // would start from rest each time.
    Vector3 current{0, 0, 0}, velocity{0, 0, 0};
    const Vector3 target{10, -5, 2};
    float lastDistance = Distance(current, target);
    for (int frame = 0; frame < 300; ++frame) {
        current = SmoothDamp(current, target, velocity, 0.3f, Mathf::kInfinity, 1.0f / 60.0f);
        const float distance = Distance(current, target);
        // The distance may never grow, which rules out overshoot and swinging about the target.
        // The small slack is for rounding.
        EXPECT_LE(distance, lastDistance + 1e-6f);
        lastDistance = distance;
    }
    EXPECT_TRUE(Near(current, target, 1e-3f));

    // A speed cap bounds each step.
    Vector3 slow{0, 0, 0}, slowVelocity{0, 0, 0};
    slow = SmoothDamp(slow, {100, 0, 0}, slowVelocity, 0.1f, 5.0f, 0.1f);
    EXPECT_LE(Magnitude(slow), 5.0f * 0.1f + 1e-4f);
}

}  // namespace
}  // namespace engine
