/*
 * Turns one shared stream of 64-bit draws into ranges, points and rotations. Every public method
 * except Seed pulls from Next, so an added, dropped or reordered draw shifts all the results after
 * it.
 */
#include "engine/base/random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

struct State {
    uint64_t s[4];
};

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

State Seeded(uint64_t seed) {
    State st;
    // SplitMix64 advances `seed` through its reference, so each word comes from a new step.
    for (uint64_t& word : st.s) word = SplitMix64(seed);
    return st;
}

State& TheState() {
    static State state = Seeded(0);
    return state;
}

// k must be 1 to 63; 0 would shift by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// 24 bits onto [0, 1] with both ends reachable; every step is a float.
double Unit(uint64_t draw) { return static_cast<double>(draw >> 40) / 16777215.0; }

}  // namespace

void Random::Seed(uint64_t seed) { TheState() = Seeded(seed); }

uint64_t Random::Next() {
    uint64_t* s = TheState().s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    // Drawn before the range test so that an empty range also costs one draw.
    const uint64_t draw = Next();
    if (max <= min) return min;
    // Multiply-shift of the top 32 bits: no division, no rejection, so always
    // one draw. The span fits 32 bits, the product 64.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Scales a 32-bit fraction by the span. For Range(10, 16), top bits of 0x80000000 are one
    // half, giving offset 3 and result 13; the offset stays below the span.
    const uint64_t offset = ((draw >> 32) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

float Random::Range(float min, float max) {
    const double u = Unit(Next());
    const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * u;
    const double lo = std::min<double>(min, max);
    const double hi = std::max<double>(min, max);
    return static_cast<float>(std::clamp(value, lo, hi));
}

float Random::Value() { return static_cast<float>(Unit(Next())); }

Vector3 Random::OnUnitSphere() {
    // Equal steps of z cut equal areas of a sphere, so a uniform z gives no crowding at the poles.
    // Separate statements fix the order of the draws.
    const double z = 2.0 * Unit(Next()) - 1.0;
    const double phi = kTwoPi * Unit(Next());
    const double ring = std::sqrt(std::max(0.0, 1.0 - z * z));
    return {static_cast<float>(ring * std::cos(phi)), static_cast<float>(ring * std::sin(phi)), static_cast<float>(z)};
}

Vector3 Random::InsideUnitSphere() {
    const Vector3 direction = OnUnitSphere();
    // Volume grows with the cube of the radius, so the cube root spreads points evenly: a draw of
    // 0.125 gives radius 0.5.
    const float radius = static_cast<float>(std::cbrt(Unit(Next())));
    return direction * radius;
}

Vector2 Random::InsideUnitCircle() {
    const double phi = kTwoPi * Unit(Next());
    // Area grows with the square, hence the square root: 0.25 gives 0.5.
    const double radius = std::sqrt(Unit(Next()));
    return {static_cast<float>(radius * std::cos(phi)), static_cast<float>(radius * std::sin(phi))};
}

Quaternion Random::RotationUniform() {
    // Shoemake's construction from three uniforms.
    const double u1 = Unit(Next());
    const double u2 = kTwoPi * Unit(Next());
    const double u3 = kTwoPi * Unit(Next());
    // The squares of a and b add up to 1, which gives the quaternion unit length.
    const double a = std::sqrt(1.0 - u1);
    const double b = std::sqrt(u1);
    return MakeQuaternion(static_cast<float>(a * std::sin(u2)), static_cast<float>(a * std::cos(u2)),
                          static_cast<float>(b * std::sin(u3)), static_cast<float>(b * std::cos(u3)));
}

}  // namespace engine
