#pragma once
// Scalar helpers with the game's conventions: angles in degrees, rounding to
// the even neighbour, clamped interpolation unless the name says otherwise.
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float kPI = 3.14159265358979323846f;
    static constexpr float kDeg2Rad = kPI / 180.0f;
    static constexpr float kRad2Deg = 180.0f / kPI;
    // Below this length a direction counts as no direction at all.
    static constexpr float kEpsilon = 1e-5f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    static float Lerp(float a, float b, float t);  // t clamped to 0..1
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to 0..1; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    static float MoveTowards(float current, float target, float maxDelta);

    // Signed shortest turn from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float LerpAngle(float a, float b, float t);

    // A critically damped approach: currentVelocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);

    // t wrapped into [0, length]; a length of 0 gives 0.
    static float Repeat(float t, float length);
    // Bounces t between 0 and length.
    static float PingPong(float t, float length);

    // Midpoints go to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2),
    // whatever the floating-point rounding mode is.
    static float RoundHalfEven(float value);
    static double RoundHalfEven(double value);
    // Whole-number conversions saturate at the int range; NaN gives 0.
    static int RoundToInt(float value);  // half to even
    static int FloorToInt(float value);
    static int CeilToInt(float value);
    static int TruncToInt(float value);  // toward zero: 40.7 -> 40, -1.5 -> -1

    static float Sign(float value);  // 1 for zero and above, -1 below
    // Equal up to float rounding: relative 1e-6, or a few denormal steps near 0.
    static bool Approximately(float a, float b);
};

}  // namespace engine
