#pragma once
// Colour helpers. Channels are plain floats: nothing here clamps them to 0..1
// except the clamped lerp's factor, and the HSV conversions accept channels
// above 1 (summed tints do that).
#include "engine/math/types.h"

namespace engine {

struct Colors {
    static constexpr Color white{1, 1, 1, 1};
    static constexpr Color black{0, 0, 0, 1};
    static constexpr Color red{1, 0, 0, 1};
    static constexpr Color green{0, 1, 0, 1};
    static constexpr Color blue{0, 0, 1, 1};
    static constexpr Color yellow{1, 0.92156863f, 0.015686275f, 1};
    static constexpr Color cyan{0, 1, 1, 1};
    static constexpr Color magenta{1, 0, 1, 1};
    static constexpr Color gray{0.5f, 0.5f, 0.5f, 1};
    static constexpr Color grey = gray;
    static constexpr Color clear{0, 0, 0, 0};
};

Color Lerp(const Color& a, const Color& b, float t);  // t clamped to 0..1, all four channels
Color LerpUnclamped(const Color& a, const Color& b, float t);

// The common hexcone model: v is the largest channel, s = (max - min) / max,
// h in [0, 1). Black gives h = s = v = 0; a grey gives h = s = 0. Alpha is
// not part of it.
void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
// Opaque result; v above 1 gives channels above 1. h wraps, s is used as given.
Color HSVToRGB(float h, float s, float v);

}  // namespace engine
