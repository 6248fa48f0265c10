/*
 * Checks the scalar math helpers against hand-worked values: rounding, conversion to int, clamping
 * and blending, wrapping, angle steps and damping. Results that should be exact are compared with
 * EXPECT_EQ, while those that pass through inexact steps get a tolerance. Most calls stand alone;
 * only the damping test carries state, since SmoothDamp updates the velocity it is given and needs
 * it back on the next frame.
 */
#include "engine/math/mathf.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Mathf, RoundHalfEven) {
    struct Case {
        float in, out;
    };
    // Ties go to the even neighbour: 2.5 gives 2 and 13.5 gives 14. The row 0.49999997 catches
    // rounding by adding 0.5 and flooring, because that sum rounds up to 1 in float. At 8388609
    // floats have no fraction left, and adding 0.5 would move the value to 8388610.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {-0.5f, 0}, {-1.5f, -2},
                          {-2.5f, -2}, {12.5f, 12}, {13.5f, 14}, {7.5f, 8},  {0.49999997f, 0},
                          {2.6f, 3},   {-2.6f, -3}, {3.0f, 3},   {0.0f, 0},  {8388609.0f, 8388609.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundHalfEven(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    // The double path: 12.5 is an exact tie and goes to 12. 1234.5000267 lies just above a tie and
    // goes up; narrowed to float first it would become 1234.5 and round to 1234.
    EXPECT_EQ(Mathf::RoundHalfEven(0.125 * 100.0), 12.0);
    EXPECT_EQ(Mathf::RoundHalfEven(1234.5000267), 1235.0);
}

TEST(Mathf, WholeNumberConversions) {
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
    EXPECT_EQ(Mathf::TruncToInt(40.7f), 40);
    EXPECT_EQ(Mathf::TruncToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::TruncToInt(98.5f), 98);
    // Out of range saturates instead of being undefined.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
    // NaN has no nearest whole number, and a plain cast of it is undefined in C++, so the
    // conversion must answer 0.
    EXPECT_EQ(Mathf::TruncToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, ClampLerpAndInverse) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 2.0f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 10), 1.0f);
    // With equal ends the division would be by zero; the result is 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 2, 3), 2.0f);
}

TEST(Mathf, RepeatPingPongDeltaAngleTables) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat wraps into 0 up to but not including the length, so 3 gives 0 and -1 gives 2.
    // PingPong folds over twice the length: 4 is one past the top and comes back to 2. A length of
    // 0 gives 0 for both.
    const Case cases[] = {
        {0, 3, 0, 0},          {1, 3, 1, 1},  {3, 3, 0, 3},  {4, 3, 1, 2}, {6, 3, 0, 0},
        {7.5f, 3, 1.5f, 1.5f}, {-1, 3, 2, 1}, {-4, 3, 2, 2}, {5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << " " << c.length;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << " " << c.length;
    }
    struct AngleCase {
        float current, target, delta;
    };
    // The difference lies above -180 and up to 180: 270 is reached by -90, and an exact half turn
    // reads as +180.
    const AngleCase angles[] = {{0, 90, 90},   {0, 270, -90}, {350, 10, 20}, {10, 350, -20},
                                {0, 180, 180}, {0, 540, 180}, {720, 30, 30}, {-30, 30, 60}};
    for (const AngleCase& c : angles) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(Mathf, AngleMovesTakeTheShorterWay) {
    // The way from 350 to 10 is +20, so half way is 360; the result is not wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f, 1e-4f);
}

TEST(Mathf, SmoothDampConvergesAndStopsAtTheTarget) {
    for (const float start : {0.0f, 20.0f}) {
        float current = start, velocity = 0;
        const float target = 10;
        for (int frame = 0; frame < 600; ++frame) {
            const float next = Mathf::SmoothDamp(current, target, velocity, 0.5f, Mathf::kInfinity, 1.0f / 60.0f);
            // Monotone approach from either side: never past the target.
            if (start < target) {
                EXPECT_GE(next, current);
                EXPECT_LE(next, target);
            } else {
                EXPECT_LE(next, current);
                EXPECT_GE(next, target);
            }
            current = next;
        }
        EXPECT_NEAR(current, target, 1e-3f);
    }
    // A huge frame time gets there at once, not past it.
    float velocity = 0;
    // The velocity must die down as well, or the next frame would carry the value past the target.
    const float jumped = Mathf::SmoothDamp(0, 10, velocity, 0.1f, Mathf::kInfinity, 100.0f);
    EXPECT_LE(jumped, 10.0f);
    EXPECT_NEAR(jumped, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    // The speed cap limits the step.
    velocity = 0;
    // The bound is the speed cap times the smooth time, 5 * 0.2 = 1, not the cap times the frame
    // time.
    EXPECT_LE(Mathf::SmoothDamp(0, 100, velocity, 0.2f, 5.0f, 0.1f), 5.0f * 0.2f);
    // No frame time, no move.
    velocity = 0;
    EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 0.1f, Mathf::kInfinity, 0.0f), 3.0f);
}

TEST(Mathf, SignAndApproximately) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    // 1 + 1e-7 rounds to the next float above 1, so plain equality would fail here.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_NEAR(Mathf::kDeg2Rad * Mathf::kRad2Deg, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
