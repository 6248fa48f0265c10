/*
 * Splits, trims and replaces text, and converts numbers to and from decimal text with
 * std::from_chars and std::to_chars, which ignore the locale. The parsers share PrepareNumber,
 * which trims the view and deals with the sign; from_chars must then consume all that is left. The
 * general formats run the other way: ScientificDigits lets to_chars do the rounding and yields a
 * Digits, and LayoutGeneral places the point or the exponent. FormatFixed rounds a digit string of
 * its own. NonFinite answers for NaN and the infinities before any digits are made.
 */
#include "engine/base/strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

std::vector<std::string> Split(std::string_view s, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t end = s.find(separator, start);
        if (end == std::string_view::npos) {
            fields.emplace_back(s.substr(start));
            return fields;
        }
        fields.emplace_back(s.substr(start, end - start));
        // After a trailing separator start equals s.size(), which find and substr both accept: for
        // "a:" it becomes 2, and the next pass adds the empty last field.
        start = end + 1;
    }
}

std::vector<std::string> SplitLines(std::string_view s) { return Split(s, '\n'); }

std::vector<std::string> SplitAnyLineEnd(std::string_view s) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\n' && s[i] != '\r') continue;
        lines.emplace_back(s.substr(start, i - start));
        // Steps over the "\n" of a "\r\n" pair, so that "a\r\nb" gives "a" and "b" without an
        // empty line between them.
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.emplace_back(s.substr(start));
    return lines;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    // An empty pattern is found at every start and has no length to advance by, so the loop below
    // would never end.
    if (from.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    while (true) {
        const size_t hit = s.find(from, start);
        if (hit == std::string_view::npos) break;
        out.append(s.substr(start, hit - start));
        out.append(to);
        // The search goes on in s behind the hit, never in the text just inserted, so replacing
        // "a" with "aa" ends. Hits don't overlap: "aaa" with "aa" replaced by "b" gives "ba".
        start = hit + from.size();
    }
    out.append(s.substr(start));
    return out;
}

namespace {

// Compared by hand because std::isspace follows the C locale and is undefined for a negative char.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Trims, and drops a leading "+" (std::from_chars takes only "-"). Then
// returns where the digits start: after a "-", if any; npos when what
// follows a sign is another sign or nothing.
size_t PrepareNumber(std::string_view& s) {
    // s is the caller's own view, so the caller goes on to parse the trimmed text without the
    // plus.
    s = Trim(s);
    const bool plus = !s.empty() && s[0] == '+';
    if (plus) s.remove_prefix(1);
    // After a dropped plus a minus is not skipped: "+-5" leaves "-" at index 0, where the callers
    // want a digit, and they refuse it.
    const size_t first = !plus && !s.empty() && s[0] == '-' ? 1 : 0;
    return first < s.size() ? first : std::string_view::npos;
}

// Decimal exponent of the leading digit of a syntactically valid real, e.g.
// 2 for "123.4", -3 for "0.00123e0"; tells an underflow from an overflow.
long long LeadingExponent(std::string_view s) {
    if (!s.empty() && s[0] == '-') s.remove_prefix(1);
    const size_t e = s.find_first_of("eE");
    const std::string_view mantissa = s.substr(0, e);
    // Without a point find gives npos, and the minimum puts the point behind the last digit.
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;  // all zeros: never out of range
    // In "123.4" the point is at 3 and the first nonzero digit at 0, so 3 - 0 - 1 = 2. In
    // "0.00123" they are at 1 and 4, which gives -3; no 1 is taken off there, because the point
    // itself fills an index.
    long long exponent =
        first < point ? static_cast<long long>(point - first) - 1 : -static_cast<long long>(first - point);
    if (e != std::string_view::npos) {
        size_t i = e + 1;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        long long written = 0;
        // The cap keeps an exponent of any length from overflowing; only the sign of the result
        // matters to ParseReal.
        for (; i < s.size() && IsDigit(s[i]); ++i) written = std::min(written * 10 + (s[i] - '0'), 1000000000LL);
        exponent += negative ? -written : written;
    }
    return exponent;
}

template <class T>
std::optional<T> ParseReal(std::string_view s) {
    // Digits or a point must follow the sign: no "inf", "nan" or a second sign.
    const size_t first = PrepareNumber(s);
    // A lone "." passes this test, but from_chars then matches nothing and the end check below
    // refuses it.
    if (first == std::string_view::npos || !(IsDigit(s[first]) || s[first] == '.')) return std::nullopt;
    T value{};
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value, std::chars_format::general);
    // Checked before the error code, because an out-of-range number also sets ptr behind the text
    // it matched. "1e-999x" therefore fails here, and LeadingExponent only sees well-formed text.
    if (ptr != end) return std::nullopt;
    if (ec == std::errc()) return value;
    // The same error code stands for too large and too small. For a double, "1e-400" has leading
    // exponent -400 and reads as zero, with the sign kept, while "1e400" falls through and fails.
    if (ec == std::errc::result_out_of_range && LeadingExponent(s) < 0) {
        return s[0] == '-' ? -static_cast<T>(0) : static_cast<T>(0);
    }
    return std::nullopt;
}

// Significant digits and the decimal exponent of the first one.
struct Digits {
    // Holds no point: 1250 is "125" with exponent 3.
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

// From "-d.ddde+XX" as std::to_chars writes it in scientific form.
Digits FromScientific(std::string_view text) {
    // From "1.2500e+03" the loop collects "12500", the exponent reads 3 and the trailing zeros go,
    // leaving "125". One digit is always kept, so zero stays "0".
    Digits d;
    if (!text.empty() && text[0] == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') d.digits.push_back(c);
    }
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // from_chars doesn't accept a plus, and to_chars writes one for exponents of zero and up.
    if (!exponentText.empty() && exponentText[0] == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    d.exponent = exponent;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// A negative precision asks for the shortest digits that read back as the same T, so a float must
// not be widened first: 0.3f gives "3", but as a double it would give 17 digits. Otherwise
// precision counts the digits after the point, one fewer than the significant ones.
template <class T>
Digits ScientificDigits(T value, int precision) {
    char buffer[64];
    const auto result =
        precision < 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                      : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision);
    return FromScientific(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

// The "%g" layout for at most `precision` significant digits: plain
// notation unless the exponent is below -4 or at least the precision.
std::string LayoutGeneral(const Digits& d, int precision) {
    std::string out;
    const bool zero = d.digits.find_first_not_of('0') == std::string::npos;
    if (d.negative && !zero) out.push_back('-');
    if (zero) return out + "0";
    const int x = d.exponent;
    // The exponent was read after rounding, so a carry is already in it: 999.9 to 3 digits arrives
    // as "1" with exponent 3 and is written "1e+03".
    if (x < -4 || x >= precision) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out.append(d.digits, 1, std::string::npos);
        }
        out.push_back('e');
        out.push_back(x < 0 ? '-' : '+');
        const int magnitude = x < 0 ? -x : x;
        if (magnitude < 10) out.push_back('0');
        out.append(std::to_string(magnitude));
        return out;
    }
    if (x < 0) {
        out.append("0.");
        // For 0.00123 the exponent is -3, so two zeros stand between the point and "123".
        out.append(static_cast<size_t>(-x - 1), '0');
        out.append(d.digits);
        return out;
    }
    // Digits before the point: "125" with exponent 1 gives "12.5", and with exponent 3 one zero is
    // added to make "1250".
    const size_t whole = static_cast<size_t>(x) + 1;
    if (d.digits.size() <= whole) {
        out.append(d.digits);
        out.append(whole - d.digits.size(), '0');
    } else {
        out.append(d.digits, 0, whole);
        out.push_back('.');
        out.append(d.digits, whole, std::string::npos);
    }
    return out;
}

// Infinities and NaN are written as words ("Infinity", "-Infinity", "NaN").
std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value)) return std::string("NaN");
    if (std::isinf(value)) return std::string(value < 0 ? "-Infinity" : "Infinity");
    return std::nullopt;
}

}  // namespace

// The result points into the caller's text, which must outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
bool EndsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

std::optional<float> ParseFloat(std::string_view s) { return ParseReal<float>(s); }
std::optional<double> ParseDouble(std::string_view s) { return ParseReal<double>(s); }

std::optional<int> ParseInt(std::string_view s) {
    const size_t first = PrepareNumber(s);
    if (first == std::string_view::npos || !IsDigit(s[first])) return std::nullopt;
    int value = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value, 10);
    // Both tests are needed: "12.5" parses without an error but stops at the point.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string FormatGeneral(double value, int significant) {
    if (auto text = NonFinite(value)) return *text;
    significant = std::clamp(significant, 1, 17);
    Digits digits = ScientificDigits(value, significant - 1);
    std::string text = LayoutGeneral(digits, significant);
    // Next to the largest double, rounding can step past it: cut the digits instead.
    if (digits.exponent >= std::numeric_limits<double>::max_exponent10 && !ParseDouble(text)) {
        // 17 digits identify a double exactly, and cutting them can't raise the value. The largest
        // double, 1.7976931348623157e+308, would round to "1.8e+308" at 3 digits and not read
        // back; the cut gives "1.79e+308".
        digits = ScientificDigits(value, 16);
        digits.digits.resize(std::min(digits.digits.size(), static_cast<size_t>(significant)));
        while (digits.digits.size() > 1 && digits.digits.back() == '0') digits.digits.pop_back();
        text = LayoutGeneral(digits, significant);
    }
    return text;
}

std::string FormatG7(float value) {
    if (auto text = NonFinite(value)) return *text;
    return LayoutGeneral(ScientificDigits(value, 6), 7);
}

std::string FormatShortFloat(float value) {
    if (auto text = NonFinite(value)) return *text;
    const Digits shortest = ScientificDigits(value, -1);
    // A float can need up to 9 digits. 16777216 needs 8, so it becomes "1.677722e+07", which no
    // longer reads back as the same value.
    if (shortest.digits.size() > 7) return FormatG7(value);
    return LayoutGeneral(shortest, 7);
}

std::string FormatFixed(float value, int decimals) {
    if (auto text = NonFinite(value)) return *text;
    decimals = std::clamp(decimals, 0, 30);
    char buffer[128];
    // Without a precision this is the shortest form, and the rounding below works on that text
    // rather than on the binary value: 0.35f lies slightly under 0.35 but still gives "0.4" at one
    // place.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    const size_t point = text.find('.');
    std::string whole(text.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));
    bool roundUp = false;
    if (fraction.size() > static_cast<size_t>(decimals)) {
        roundUp = fraction[static_cast<size_t>(decimals)] >= '5';
        fraction.resize(static_cast<size_t>(decimals));
    } else {
        fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
    }
    // Joined without the point, so that a carry can run from the fraction into the whole part.
    std::string digits = whole + fraction;
    if (roundUp) {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        // Every digit was a 9. For 9.96 with one place, "99" turns to "00" and then "100", written
        // "10.0".
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }
    // Counted from the right, since the inserted 1 lengthens the whole part.
    const size_t wholeLength = digits.size() - static_cast<size_t>(decimals);
    std::string out;
    // Tested after rounding: -0.04 with one place leaves only zeros and gives "0.0".
    if (negative && digits.find_first_not_of('0') != std::string::npos) out.push_back('-');
    out.append(digits, 0, wholeLength);
    if (decimals > 0) {
        out.push_back('.');
        out.append(digits, wholeLength, std::string::npos);
    }
    return out;
}

}  // namespace engine
