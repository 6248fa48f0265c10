#include "engine/math/curve.h"

#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurve, EmptyAndSingleKey) {
    EXPECT_EQ(AnimationCurve{}.Evaluate(3), 0.0f);
    const AnimationCurve one{{Keyframe{2, 7, 5, 5}}};
    EXPECT_EQ(one.Evaluate(-10), 7.0f);
    EXPECT_EQ(one.Evaluate(2), 7.0f);
    EXPECT_EQ(one.Evaluate(10), 7.0f);
}

TEST(AnimationCurve, KeysAreHitAndEndsClamp) {
    const AnimationCurve c{{Keyframe{0, 1, 0, 0}, Keyframe{1, 3, 2, -1}, Keyframe{3, 0, 0, 0}}};
    EXPECT_EQ(c.Evaluate(0), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 3.0f);
    EXPECT_EQ(c.Evaluate(3), 0.0f);
    EXPECT_EQ(c.Evaluate(-1), 1.0f);
    EXPECT_EQ(c.Evaluate(99), 0.0f);
}

TEST(AnimationCurve, HermiteBetweenKeys) {
    // Flat tangents: smoothstep, 0.5 in the middle, 0.15625 at a quarter.
    const AnimationCurve ease{{Keyframe{0, 0, 0, 0}, Keyframe{2, 1, 0, 0}}};
    EXPECT_FLOAT_EQ(ease.Evaluate(1), 0.5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.15625f);
    // Tangents are slopes per unit of time: matching slopes give a straight line.
    const AnimationCurve line = LinearCurve(1, 10, 5, 30);
    for (float t : {1.0f, 2.0f, 3.5f, 5.0f}) EXPECT_FLOAT_EQ(line.Evaluate(t), 10 + 5 * (t - 1));
    EXPECT_EQ(line.Evaluate(0), 10.0f);
    EXPECT_EQ(line.Evaluate(6), 30.0f);
    // The out tangent of the first key and the in tangent of the second both count.
    const AnimationCurve bent{{Keyframe{0, 0, 0, 4}, Keyframe{1, 0, -4, 0}}};
    // h10 * 4 + h11 * (-4) at s = 0.5: 0.125 * 4 + (-0.125) * (-4) = 1.
    EXPECT_FLOAT_EQ(bent.Evaluate(0.5f), 1.0f);
}

TEST(AnimationCurve, ConstantAndSteppedKeys) {
    const AnimationCurve flat = ConstantCurve(0, 4, 2.5f);
    EXPECT_EQ(flat.Evaluate(2), 2.5f);
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve stepped{{Keyframe{0, 1, 0, inf}, Keyframe{1, 5, inf, 0}}};
    EXPECT_EQ(stepped.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1), 5.0f);
}

}  // namespace
}  // namespace engine
