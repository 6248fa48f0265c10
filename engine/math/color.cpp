/*
 * Blends colours and converts between RGB and HSV. Both conversions use a hue circle of six
 * sectors with red at 0, green at 2 and blue at 4: RGBToHSV places the hue by the largest channel,
 * HSVToRGB picks the channel order by sector.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

void RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = std::max({rgb.r, rgb.g, rgb.b});
    const float min = std::min({rgb.r, rgb.g, rgb.b});
    const float range = max - min;
    v = max;
    if (max <= 0.0f || range <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = range / max;
    float sector;  // hue in sixths of the circle, in [-1, 5)
    if (rgb.r == max) {
        sector = (rgb.g - rgb.b) / range;
    } else if (rgb.g == max) {
        sector = 2.0f + (rgb.b - rgb.r) / range;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / range;
    }
    h = sector / 6.0f;
    // Reds that lean to blue come out negative: (1, 0, 0.5) has sector -0.5, so h is about -0.083
    // and wraps to 0.917.
    if (h < 0.0f) h += 1.0f;
    if (h >= 1.0f) h = 0.0f;
}

Color HSVToRGB(float h, float s, float v) {
    if (s == 0.0f) return {v, v, v, 1.0f};
    const float wrapped = h - std::floor(h);
    const float scaled = wrapped * 6.0f;
    // A tiny negative h can round to exactly 1 when wrapped, giving 6; sector 5 with f = 1 then
    // still yields the colour of hue 0.
    const int sector = std::min(static_cast<int>(scaled), 5);
    const float f = scaled - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

}  // namespace engine
