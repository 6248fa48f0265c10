/*
 * Tests the shared random generator for its bounds, its spread and its repeatability. The fixture
 * seeds it with a fixed number before each test, so the statistical checks draw the same numbers
 * on each run and don't fail by chance now and then. Tests that compare sequences seed it again
 * themselves, since each draw moves the one shared state on.
 */
#include "engine/base/random.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Seed(12345); }
    void TearDown() override { Random::Seed(0); }
};

TEST_F(RandomTest, IntRangeExcludesMaxAndReachesEveryValue) {
    struct Case {
        int min, max;
    };
    // Inclusive ranges of the game written as [min, max + 1).
    for (const Case c : {Case{0, 360}, Case{3, 10}, Case{11, 17}, Case{-5, 5}, Case{0, 2}, Case{7, 8}}) {
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // The widest case has 360 values, about 55 expected hits each in 20000 draws, so a value
        // that never comes up points to the mapping and not to bad luck.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST_F(RandomTest, EmptyIntRangeGivesMinAndStillDraws) {
    EXPECT_EQ(Random::Range(0, 0), 0);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A max below min counts as empty too and gives min, not a number between 2 and 9.
    EXPECT_EQ(Random::Range(9, 2), 9);
    // Each call is one draw whatever its range, so later numbers don't shift
    // when a list happens to be empty.
    Random::Seed(7);
    // The result doesn't matter here, only how far the call moves the generator on.
    Random::Range(0, 0);
    const int afterEmpty = Random::Range(0, 1000000);
    Random::Seed(7);
    Random::Range(0, 10);
    EXPECT_EQ(Random::Range(0, 1000000), afterEmpty);
}

TEST_F(RandomTest, IntRangeAcrossTheWholeIntSpan) {
    // The width of this range is 2^32 - 1, more than an int can hold, so a width worked out in int
    // would overflow.
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(lo, hi);
        ASSERT_LT(v, hi);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(RandomTest, IntRangeIsRoughlyUniform) {
    std::vector<int> counts(6, 0);
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, 6)];
    // Each value is expected 10000 times, give or take 1000. The standard deviation is about 91,
    // so only a real bias can fail this.
    for (int c : counts) EXPECT_NEAR(c, draws / 6.0, draws / 60.0);
}

TEST_F(RandomTest, FloatRangeStaysInsideBothWays) {
    struct Case {
        float a, b;
    };
    // Two pairs are written with the larger end first, and the last pair is only about 1e-7 wide.
    // Unlike the int version, the upper end itself is allowed.
    for (const Case c :
         {Case{0, 100}, Case{4, 6}, Case{-1, 1}, Case{-2, -1}, Case{-1, -2}, Case{10, 0}, Case{0.1f, 0.1000001f}}) {
        const float lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
        // Each starts at the opposite end, so the draws have to pull it across the range.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::fmin(seenLo, v);
            seenHi = std::fmax(seenHi, v);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f + 1e-7f);
        // For 0 to 100 the draws must get below 1 and above 99. The extra 1e-7 is for the
        // narrowest pair, where 1% of the width is smaller than one float step.
        EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f - 1e-7f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST_F(RandomTest, ValueReachesBothEnds) {
    // 24-bit steps: over enough draws both 0 and 1 come up.
    bool zero = false, one = false;
    // The count is only a cap, as the loop stops once both ends were seen. One end comes up about
    // once in 2^24, or 16.8 million, draws, so the cap allows for nearly twelve times that.
    for (int i = 0; i < 200000000 && !(zero && one); ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        zero |= v == 0.0f;
        one |= v == 1.0f;
    }
    EXPECT_TRUE(zero);
    EXPECT_TRUE(one);
}

TEST_F(RandomTest, SameSeedSameSequence) {
    auto sequence = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            // Whole numbers below 1000 are exact as floats, so they can share one vector with the
            // other draws and still be compared exactly.
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-5.0f, 5.0f));
            out.push_back(Random::Value());
            out.push_back(Random::InsideUnitSphere().x);
        }
        return out;
    };
    Random::Seed(42);
    const auto first = sequence();
    Random::Seed(42);
    EXPECT_EQ(sequence(), first);
    Random::Seed(43);
    EXPECT_NE(sequence(), first);
}

TEST_F(RandomTest, KnownSequenceForASeed) {
    // Pinned so that a change of generator or mapping shows up here, not as
    // a drift in seeded whole-game runs.
    Random::Seed(2024);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(Random::Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{5, 78, 7, 15, 77, 24, 39, 25}));
}

TEST_F(RandomTest, PointsInAndOnTheUnitShapes) {
    // Both start at or beyond the far end of the possible radii, 0 to 1, so the first points
    // replace them.
    float largest = 0, smallest = 2;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 in = Random::InsideUnitSphere();
        const float r = std::sqrt(in.x * in.x + in.y * in.y + in.z * in.z);
        ASSERT_LE(r, 1.0f + 1e-6f);
        largest = std::fmax(largest, r);
        const Vector3 on = Random::OnUnitSphere();
        ASSERT_NEAR(std::sqrt(on.x * on.x + on.y * on.y + on.z * on.z), 1.0f, 1e-5f);
        const Vector2 disc = Random::InsideUnitCircle();
        ASSERT_LE(std::sqrt(disc.x * disc.x + disc.y * disc.y), 1.0f + 1e-6f);
        const Quaternion q = Random::RotationUniform();
        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        smallest = std::fmin(smallest, r);
    }
    EXPECT_GT(largest, 0.99f);
    // A ball of radius 0.2 holds 0.008 of the volume, about 160 of the 20000 points, so at least
    // one is sure to be expected there.
    EXPECT_LT(smallest, 0.2f);
    // Uniform in volume: about half the points lie within radius 0.5^(1/3).
    int inner = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 p = Random::InsideUnitSphere();
        inner += std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) < std::cbrt(0.5f);
    }
    // The standard deviation is about 71, so 400 leaves ample room. If the radius itself were
    // uniform, about 15900 points would lie inside and the check would fail.
    EXPECT_NEAR(inner, 10000, 400);
}

}  // namespace
}  // namespace engine
