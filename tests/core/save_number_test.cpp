/*
 * Checks the text FormatSaveReal makes of a real number: at most two decimals, no trailing zeros,
 * no negative zero, words for non-finite values and an exponent for very large ones.
 */
#include "core/save_number.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/base/strings.h"

namespace korvane {
namespace {

TEST(SaveNumber, RealsRoundHalfEvenAtTwoDecimals) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {12.345f, "12.35"},  // the float lies just above 12.345
        {0.125f, "0.12"},    // an exact midpoint goes to the even neighbour
        {0.375f, "0.38"},       {-3.2f, "-3.2"}, {0.7071068f, "0.71"}, {0.0f, "0"},
        {-0.0f, "0"},           {-0.001f, "0"},  // rounds to -0
        {87.5f, "87.5"},        {2.0f, "2"},     {100.0f, "100"},      {-1234.567f, "-1234.57"},
        {1e10f, "10000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatSaveReal(c.value), c.text) << c.value;
    // 1e10 above is still written out in full, while 1e20 takes the exponent form.
    EXPECT_EQ(FormatSaveReal(1e20), "1e+20");
    EXPECT_EQ(FormatSaveReal(2.675f), "2.67");  // the float lies below the midpoint
    // The sum is slightly above 0.3 and rounds to 0.30, whose last zero is dropped.
    EXPECT_EQ(FormatSaveReal(0.1 + 0.2), "0.3");
}

TEST(SaveNumber, NonFiniteRealsAreWords) {
    EXPECT_EQ(FormatSaveReal(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(FormatSaveReal(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(FormatSaveReal(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(SaveNumber, TheLargestRealsReadBack) {
    const double max = std::numeric_limits<double>::max();
    // The 15 digits are cut, not rounded: the next digits are 57, and rounding up to
    // 1.79769313486232e+308 would exceed the largest double and fail to read back as a finite
    // number.
    EXPECT_EQ(FormatSaveReal(max), "1.79769313486231e+308");
    EXPECT_EQ(FormatSaveReal(-max), "-1.79769313486231e+308");
    for (double value : {max, -max, 1.7976931348623e308}) {
        const auto back = engine::ParseDouble(FormatSaveReal(value));
        ASSERT_TRUE(back) << value;
        EXPECT_NEAR(*back / value, 1.0, 1e-14);
    }
}

}  // namespace
}  // namespace korvane
