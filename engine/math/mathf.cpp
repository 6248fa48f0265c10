/*
 * Scalar helpers for clamping, blending, angles in degrees, smoothing and rounding. The angle
 * functions rest on DeltaAngle, and that on Repeat; the conversions to int go through double and
 * SaturateToInt. Nothing is stored between calls, so the caller of SmoothDamp keeps the velocity.
 */
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The range checks come before the cast, which is undefined for values that don't fit in an int.
// NaN gives 0.
int SaturateToInt(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

}  // namespace

float Mathf::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Equal ends give 0 instead of a division by zero. a may be above b: InverseLerp(10, 0, 2) is 0.8.
float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// The shortest signed turn, above -180 and up to 180: from 350 to 10, Repeat(-340, 360) gives 20.
float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result isn't wrapped: from 350 towards 10 by 15 gives 365. Within reach, target is returned
// as given.
float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Critically damped spring, integrated with a rational approximation of
    // exp(-omega * dt) that stays stable at any frame time.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // target is rewritten below when maxSpeed limits the distance, so the real goal is kept for
    // the overshoot test.
    const float wanted = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the wanted value: arrive and stop there.
    if ((wanted - current > 0.0f) == (output > wanted)) {
        output = wanted;
        currentVelocity = 0.0f;
    }
    return output;
}

// Floor keeps negative t in range: Repeat(-90, 360) is 270. The clamp catches rounding, and length
// itself can come out. A length that is zero, negative or NaN gives 0.
float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::RoundHalfEven(float value) { return static_cast<float>(RoundHalfEven(static_cast<double>(value))); }

double Mathf::RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double away = std::round(value);  // half away from zero
    // Exact halves go to the even neighbour by rounding half the value and doubling it: 2.5 gives
    // 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value * 0.5);
    return away;
}

int Mathf::RoundToInt(float value) { return SaturateToInt(RoundHalfEven(static_cast<double>(value))); }

int Mathf::FloorToInt(float value) { return SaturateToInt(std::floor(static_cast<double>(value))); }

int Mathf::CeilToInt(float value) { return SaturateToInt(std::ceil(static_cast<double>(value))); }

int Mathf::TruncToInt(float value) { return SaturateToInt(std::trunc(static_cast<double>(value))); }

float Mathf::Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

bool Mathf::Approximately(float a, float b) {
    // The second term keeps the tolerance above zero, so that 0 and 0 pass the strict test below.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

}  // namespace engine
