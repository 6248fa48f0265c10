#pragma once
// Text helpers. Parsing and formatting never look at the C or C++ locale:
// numbers are always written with "." and ASCII "-", and read the same way.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every field is kept: "a::b" gives three, a trailing separator gives an empty
// last field, and "" gives one empty field.
std::vector<std::string> Split(std::string_view s, char separator);
// Lines on "\n" only: a "\r" before it stays part of the line.
std::vector<std::string> SplitLines(std::string_view s);
// Lines on "\r\n", "\n" or a lone "\r", each one line end.
std::vector<std::string> SplitAnyLineEnd(std::string_view s);

// Ordinal (byte for byte); an empty `from` leaves s as it is.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// Without ASCII white space (space, \t, \n, \v, \f, \r) at either end.
std::string_view Trim(std::string_view s);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);

// Decimal reals: optional white space around, an optional sign, digits with
// at most one ".", an optional exponent ("1E-05"). Anything else fails,
// including "," (callers that accept it replace it first), an empty text,
// "inf"/"nan" and numbers beyond the type's range. Too small to represent
// reads as zero.
std::optional<float> ParseFloat(std::string_view s);
std::optional<double> ParseDouble(std::string_view s);
// Decimal whole numbers: optional white space around, an optional sign,
// digits. Fails on anything else and on overflow.
std::optional<int> ParseInt(std::string_view s);

// At most `significant` (1..17) significant digits, no trailing zeros
// ("%.<significant>g"); -0 is written "0". Next to the largest double, where
// rounding would step past it, the last digit is cut instead, so every text
// reads back.
std::string FormatGeneral(double value, int significant);
// At most 7 significant digits, no trailing zeros ("%.7g"); -0 is "0".
std::string FormatG7(float value);
// The shortest text that reads back as the same float, when it needs no more
// than 7 significant digits; otherwise FormatG7. 0.3f gives "0.3", 2 gives "2".
std::string FormatShortFloat(float value);
// Exactly `decimals` places (0 gives no point), midpoints of the shortest
// decimal form rounded away from zero: 0.25 gives "0.3", 2.5 with 0 gives
// "3". A result of zero has no sign.
std::string FormatFixed(float value, int decimals);

}  // namespace engine
