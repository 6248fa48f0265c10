/*
 * Checks blending of colours and the conversion between RGB and HSV, channel by channel within a
 * small tolerance. Hue is a fraction of a full turn, from 0 up to but not including 1, and
 * brightness may go above 1. HSV has no alpha: it is lost on the way there and comes back as 1, so
 * the round-trip colours all have alpha 1.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(Color, LerpClampsAndUnclampedDoesNot) {
    const Color a{0, 0, 0, 0}, b{1, 2, 3, 4};
    ExpectColor(Lerp(a, b, 0.5f), {0.5f, 1, 1.5f, 2});
    ExpectColor(Lerp(a, b, 2.0f), b);
    ExpectColor(Lerp(a, b, -1.0f), a);
    // Going on past b at t = 2 doubles each channel, since a is all zero.
    ExpectColor(LerpUnclamped(a, b, 2.0f), {2, 4, 6, 8});
}

TEST(Color, HsvOfKnownColours) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    // Where all channels are equal there is no hue, and 0 is given. In {1, 0, 0.5} red is largest
    // and blue exceeds green, so the hue is (0 - 0.5) / 6 = -1/12, which wraps to 11/12. For {2,
    // 1, 1} the saturation is (2 - 1) / 2 = 0.5.
    const Case cases[] = {
        {Colors::red, 0, 1, 1},
        {Colors::green, 1.0f / 3, 1, 1},
        {Colors::blue, 2.0f / 3, 1, 1},
        {Colors::black, 0, 0, 0},
        {Colors::white, 0, 0, 1},
        {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f},
        {{1, 0, 0.5f, 1}, 11.0f / 12, 1, 1},
        // Summed tints go above 1: brightness is the largest channel.
        {{2, 1, 1, 3}, 0, 0.5f, 2},
        {{3, 3, 3, 1}, 0, 0, 3},
    };
    for (const Case& c : cases) {
        float h, s, v;
        RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
    }
}

TEST(Color, HsvRoundTrip) {
    const Color colours[] = {{0.2f, 0.4f, 0.6f, 1}, {0.9f, 0.1f, 0.3f, 1}, {0.3f, 0.8f, 0.1f, 1},
                             {1, 1, 0, 1},          {0, 1, 1, 1},          {1.8f, 0.6f, 1.2f, 1},
                             {0, 0, 0, 1},          {0.7f, 0.7f, 0.7f, 1}};
    for (const Color& c : colours) {
        float h, s, v;
        RGBToHSV(c, h, s, v);
        EXPECT_GE(h, 0.0f);
        // A full turn has to come out as 0, never as 1.
        EXPECT_LT(h, 1.0f);
        ExpectColor(HSVToRGB(h, s, v), c);
    }
}

TEST(Color, BrightnessReplacedKeepsHueAndSaturation) {
    // The colour-probe use: a tint set to brightness 0.5.
    float h, s, v;
    RGBToHSV({2, 1, 1, 1}, h, s, v);
    // The saturation of {2, 1, 1} is 0.5, so at brightness 0.5 the two smaller channels become 0.5
    // * (1 - 0.5) = 0.25.
    ExpectColor(HSVToRGB(h, s, 0.5f), {0.5f, 0.25f, 0.25f, 1});
    RGBToHSV({0.8f, 0.8f, 0.8f, 1}, h, s, v);
    ExpectColor(HSVToRGB(h, s, 0.5f), {0.5f, 0.5f, 0.5f, 1});
    // Brightness above 1 is kept, not clamped.
    ExpectColor(HSVToRGB(0, 1, 2), {2, 0, 0, 1});
    // Hue wraps.
    ExpectColor(HSVToRGB(1.0f + 1.0f / 3, 1, 1), Colors::green);
}

TEST(Color, Constants) {
    EXPECT_EQ(Colors::clear, Color(0, 0, 0, 0));
    EXPECT_EQ(Colors::white, Color(1, 1, 1, 1));
    EXPECT_EQ(Colors::red, Color(1, 0, 0, 1));
    EXPECT_EQ(Colors::grey, Colors::gray);
}

}  // namespace
}  // namespace engine
