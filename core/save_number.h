#pragma once
// How the game writes a real into its stored strings (checkpoint saves).
#include <string>

namespace korvane {

// Rounded to 2 decimals with midpoints to the even neighbour, then at most 15
// significant digits, no trailing zeros ("%.15g"); -0 is written "0",
// infinities and NaN as "Infinity", "-Infinity" and "NaN".
std::string FormatSaveReal(double value);

}  // namespace korvane
