/*
 * Checks the text helpers, mostly with tables of input and expected result: splitting, replacing,
 * trimming, and reading and writing numbers. The parsers return an optional, so {} in a table
 * means that the text must be refused. Several tests write a number and read it back, which ties
 * the formatters to the parsers. The only shared state is the process locale, which one test
 * switches and then restores.
 */
#include "engine/base/strings.h"

#include <clocale>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

using Fields = std::vector<std::string>;

TEST(Strings, SplitKeepsEmptyFields) {
    struct Case {
        const char* text;
        char separator;
        Fields fields;
    };
    const Case cases[] = {
        {"", ':', {""}},
        {"a", ':', {"a"}},
        {"a:b", ':', {"a", "b"}},
        {"a::b", ':', {"a", "", "b"}},
        {":a:", ':', {"", "a", ""}},
        {"a\nb\n", '\n', {"a", "b", ""}},
        {":", ':', {"", ""}},
    };
    // Text with n separators gives n + 1 fields: ":a:" has two, hence an empty field on both sides
    // of "a". Empty text gives one empty field, not an empty list.
    for (const Case& c : cases) EXPECT_EQ(Split(c.text, c.separator), c.fields) << '"' << c.text << '"';
}

TEST(Strings, LineSplitting) {
    // "\n" only: a carriage return stays on its line.
    EXPECT_EQ(SplitLines("Thug/ShotgunGuy\r\nArena/MeleeGuy\r\n"),
              (Fields{"Thug/ShotgunGuy\r", "Arena/MeleeGuy\r", ""}));
    EXPECT_EQ(SplitLines("one\n\nthree"), (Fields{"one", "", "three"}));
    // Any line end, each counted once.
    EXPECT_EQ(SplitAnyLineEnd("a\r\nb\nc\rd"), (Fields{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitAnyLineEnd("a\r\n"), (Fields{"a", ""}));
    // Only "\r\n" in that order is a pair. "\n\r" is two line ends with an empty line between
    // them.
    EXPECT_EQ(SplitAnyLineEnd("a\n\rb"), (Fields{"a", "", "b"}));
    // The first "\r" stands alone and the second joins the "\n", so this makes two line ends, not
    // three.
    EXPECT_EQ(SplitAnyLineEnd("a\r\r\nb"), (Fields{"a", "", "b"}));
    EXPECT_EQ(SplitAnyLineEnd(""), (Fields{""}));
}

TEST(Strings, ReplaceTrimAndAffixes) {
    EXPECT_EQ(ReplaceAll("12,35:0,12:-3,2", ",", "."), "12.35:0.12:-3.2");
    // The search runs from left to right and goes on behind each match: the first two letters
    // become "b" and the last "a" has no partner left.
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    // An empty search text would match at every position, so it must leave the text as it is.
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("abc", "abc", ""), "");
    EXPECT_EQ(Trim("  \t x y \r\n"), "x y");
    EXPECT_EQ(Trim(" \r\n"), "");
    EXPECT_TRUE(StartsWith("DoubleGunLiteDamage", "DoubleGun"));
    EXPECT_FALSE(StartsWith("Dou", "DoubleGun"));
    EXPECT_TRUE(EndsWith("LabSavedData", "SavedData"));
    EXPECT_FALSE(EndsWith("Data", "SavedData"));
}

TEST(Strings, ParseFloatTable) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Too small and too large are treated differently: "1e-50" reads as 0, while "1e50" is
    // refused. A zero stays zero whatever its exponent, as in "0.000e99999". White space is
    // dropped at the ends but not inside. "-Infinity" is refused, although the formatters write
    // it.
    const Case cases[] = {
        {"12.35", 12.35f}, {"-3.2", -3.2f},  {"+0.5", 0.5f},
        {"1E-05", 1e-5f},  {"1e-05", 1e-5f}, {"2.5e+3", 2500.0f},
        {".5", 0.5f},      {"5.", 5.0f},     {"0", 0.0f},
        {"-0", -0.0f},     {"  7 ", 7.0f},   {"12\r", 12.0f},
        {"1e-50", 0.0f},   {"1", 1.0f},      {"-.5", -0.5f},
        {"+.5", 0.5f},     {"1e+5", 1e5f},   {"0.000e99999", 0.0f},
        {"1,5", {}},       {"", {}},         {"  ", {}},
        {"abc", {}},       {"1.5x", {}},     {"Mp5Damage=10", {}},
        {"=10", {}},       {"1e", {}},       {"--1", {}},
        {"+-1", {}},       {"-", {}},        {".", {}},
        {"inf", {}},       {"nan", {}},      {"-Infinity", {}},
        {"1e50", {}},      {"0x10", {}},     {"1 2", {}},
        {"1.2.3", {}},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseFloat(c.text);
        // This must stop the test on a mismatch, because the comparison below reads both optionals
        // after testing only one.
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_EQ(*parsed, *c.value) << '"' << c.text << '"';
        }
    }
    // The table can't show this, since -0.0f == 0.0f is true.
    EXPECT_TRUE(std::signbit(*ParseFloat("-0")));
}

TEST(Strings, ParseDoubleKeepsDoublePrecision) {
    EXPECT_EQ(ParseDouble("0.1"), 0.1);
    EXPECT_EQ(ParseDouble("1E-05"), 1e-5);
    // Far beyond the range of a float, so the value can't have passed through one on the way.
    EXPECT_EQ(ParseDouble("1e300"), 1e300);
    EXPECT_FALSE(ParseDouble("1e400"));
    EXPECT_EQ(ParseDouble("1e-400"), 0.0);
    EXPECT_FALSE(ParseDouble("1,5"));
}

TEST(Strings, ParseIntTable) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // The lowest int is accepted although 2147483648 without its sign doesn't fit; one step past
    // either limit is refused, not clamped or wrapped.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+7", 7},
        {" 19\r", 19},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"", {}},
        {"1.5", {}},
        {"1e3", {}},
        {"12a", {}},
        {"a12", {}},
        {"--1", {}},
        {"+", {}},
        {"0x1A", {}},
        {"1 2", {}},
    };
    // Two empty optionals compare equal, so refused texts need no separate check.
    for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Strings, GeneralFormatKeepsTheAskedSignificantDigits) {
    struct Case {
        double value;
        int significant;
        const char* text;
    };
    // The exponent form starts when the whole part needs more digits than asked for: 123456 with 3
    // digits becomes 1.23e+05. Digit counts out of range are brought into it: 0 still writes "7",
    // and 40 gives 17 digits. Negative zero loses its sign.
    const Case cases[] = {
        {1234.5678, 6, "1234.57"},
        {0.1 + 0.2, 17, "0.30000000000000004"},
        {0.1 + 0.2, 15, "0.3"},
        {1e20, 15, "1e+20"},
        {123456.0, 3, "1.23e+05"},
        {-0.0, 15, "0"},
        {7.0, 0, "7"},
        {1.0 / 3.0, 40, "0.33333333333333331"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.value, c.significant), c.text) << c.value;
    EXPECT_EQ(FormatGeneral(-std::numeric_limits<double>::infinity(), 15), "-Infinity");
}

TEST(Strings, GeneralRealsNextToTheLargestDoubleReadBack) {
    // The largest double is about 1.798e308. Plain rounding to one digit would write 2e+308, which
    // ParseDouble refuses as too large, so the formatter has to stay below the limit.
    const double max = std::numeric_limits<double>::max();
    for (int significant = 1; significant <= 17; ++significant) {
        for (double value : {max, -max, std::nextafter(max, 0.0)}) {
            const std::string text = FormatGeneral(value, significant);
            const auto back = ParseDouble(text);
            ASSERT_TRUE(back) << text;
            // The allowance is one unit in the last digit of a number starting with 1: for 3
            // digits 10^-2, or 1%.
            EXPECT_NEAR(*back / value, 1.0, std::pow(10.0, 1 - significant)) << text;
        }
    }
    // Rounded to nearest this would be 1.80e+308, past the largest double, so the last digit goes
    // down instead.
    EXPECT_EQ(FormatGeneral(max, 3), "1.79e+308");
    EXPECT_EQ(FormatGeneral(9.99999999999999e307, 15), "9.99999999999999e+307");
}

TEST(Strings, GeneralFormatsWithSevenDigits) {
    struct Case {
        float value;
        const char* g7;
        const char* shortest;
    };
    // The limit of seven digits shows in 1234567, which stays plain, and 12345678, which turns to
    // the exponent form. At the small end 0.0001 is still plain and 1e-05 is not.
    const Case cases[] = {
        {87.5f, "87.5", "87.5"},
        {0.3f, "0.3", "0.3"},
        {2.0f, "2", "2"},
        {15.0f, "15", "15"},
        {0.0f, "0", "0"},
        {-0.0f, "0", "0"},
        {-7.5f, "-7.5", "-7.5"},
        {1.0f / 3.0f, "0.3333333", "0.3333333"},
        {123456.7f, "123456.7", "123456.7"},
        {1234567.0f, "1234567", "1234567"},
        {12345678.0f, "1.234568e+07", "1.234568e+07"},
        {1e-5f, "1e-05", "1e-05"},
        {0.0001f, "0.0001", "0.0001"},
        {100.1f, "100.1", "100.1"},
        {16777216.0f, "1.677722e+07", "1.677722e+07"},
        {3.14159274f, "3.141593", "3.141593"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatG7(c.value), c.g7) << c.value;
        EXPECT_EQ(FormatShortFloat(c.value), c.shortest) << c.value;
    }
    EXPECT_EQ(FormatG7(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(FormatShortFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(Strings, SevenDigitsReadBackWithinTheirLastDigit) {
    // Seven digits are finer than a float here: the text written again differs
    // in its last digit, the value by less than one part in 10^6.
    const float x = 1.00000006e28f;
    EXPECT_EQ(FormatG7(x), "1e+28");
    const auto back = ParseFloat(FormatG7(x));
    ASSERT_TRUE(back);
    // The float nearest to 1e28 lies slightly below it, which is why the second text is all nines.
    EXPECT_EQ(FormatG7(*back), "9.999999e+27");
    EXPECT_NEAR(*back, x, x * 1e-6f);
}

TEST(Strings, ShortFloatReadsBack) {
    for (float v : {0.1f, 0.2f, 1.1f, 99.99f, 1234.5f, 0.015625f, 7.0e-4f}) {
        EXPECT_EQ(ParseFloat(FormatShortFloat(v)), v) << v;
    }
}

TEST(Strings, FixedRoundsHalfAwayFromZero) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // Rounding follows the decimal digits, not the stored binary value: 0.35f is stored slightly
    // below 0.35 and still gives 0.4. A carry may add a digit, as in 9.96 to "10.0", and a
    // negative that rounds to zero drops its minus sign.
    const Case cases[] = {
        {16.66667f, 1, "16.7"}, {0.25f, 1, "0.3"},    {0.35f, 1, "0.4"},   {-0.25f, 1, "-0.3"}, {0.05f, 1, "0.1"},
        {2.5f, 0, "3"},         {3.5f, 0, "4"},       {-2.5f, 0, "-3"},    {59.9f, 0, "60"},    {9.96f, 1, "10.0"},
        {0.0f, 1, "0.0"},       {-0.04f, 1, "0.0"},   {12.0f, 2, "12.00"}, {0.001f, 0, "0"},    {999.5f, 0, "1000"},
        {60.0f, 0, "60"},       {1e-10f, 3, "0.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    EXPECT_EQ(FormatFixed(std::numeric_limits<float>::infinity(), 0), "Infinity");
}

TEST(Strings, NumbersIgnoreTheProcessLocale) {
    // A decimal-comma locale, when the machine has one, must change nothing.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because the text setlocale returns may be overwritten by the calls below.
    const std::string saved = previous ? previous : "C";
    bool switched = false;
    // Systems spell locale names differently, and setlocale returns null for one that isn't
    // installed, so the first that works is taken.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) {
            switched = true;
            break;
        }
    }
    EXPECT_EQ(FormatGeneral(12.5, 15), "12.5");
    EXPECT_EQ(FormatShortFloat(7.5f), "7.5");
    EXPECT_EQ(FormatFixed(7.25f, 1), "7.3");
    EXPECT_EQ(ParseFloat("7.5"), 7.5f);
    EXPECT_FALSE(ParseFloat("7,5"));
    // The checks above are EXPECTs, which go on after a failure, so the locale is restored in that
    // case too.
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched) GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked under the current one";
}

}  // namespace
}  // namespace engine
