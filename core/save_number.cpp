#include "core/save_number.h"

#include <cmath>

#include "engine/base/strings.h"
#include "engine/math/mathf.h"

namespace korvane {

std::string FormatSaveReal(double value) {
    // Beyond 2^52 hundredths a double has no digits after the second decimal;
    // the same test lets infinities and NaN through unrounded.
    const double hundredths = value * 100.0;
    const double rounded =
        std::fabs(hundredths) < 4503599627370496.0 ? engine::Mathf::RoundHalfEven(hundredths) / 100.0 : value;
    return engine::FormatGeneral(rounded, 15);
}

}  // namespace korvane
