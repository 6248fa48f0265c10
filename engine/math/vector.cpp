#include "engine/math/vector.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float SqrMagnitude(const Vector2& v) { return Dot(v, v); }
float SqrMagnitude(const Vector3& v) { return Dot(v, v); }
float Magnitude(const Vector2& v) { return std::sqrt(SqrMagnitude(v)); }
float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }
float Distance(const Vector2& a, const Vector2& b) { return Magnitude(a - b); }
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }

Vector2 Normalized(const Vector2& v) {
    const float m = Magnitude(v);
    return m > Mathf::kEpsilon ? v / m : Vector2(0.0f);
}

Vector3 Normalized(const Vector3& v) {
    const float m = Magnitude(v);
    return m > Mathf::kEpsilon ? v / m : Vector3(0.0f);
}

namespace {

// In double so that very long or very short vectors neither overflow nor
// lose the guard.
template <class V>
float AngleBetween(const V& a, const V& b) {
    double sqrA = 0, sqrB = 0, dot = 0;
    for (int i = 0; i < V::length(); ++i) {
        sqrA += static_cast<double>(a[i]) * a[i];
        sqrB += static_cast<double>(b[i]) * b[i];
        dot += static_cast<double>(a[i]) * b[i];
    }
    const double denominator = std::sqrt(sqrA * sqrB);
    if (denominator < 1e-15) return 0.0f;
    const double cosine = std::clamp(dot / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * (180.0 / 3.14159265358979323846));
}

}  // namespace

float Angle(const Vector2& a, const Vector2& b) { return AngleBetween(a, b); }
float Angle(const Vector3& a, const Vector3& b) { return AngleBetween(a, b); }

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = SqrMagnitude(onNormal);
    if (sqr < Mathf::kEpsilon * Mathf::kEpsilon) return Vector3(0.0f);
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqr = SqrMagnitude(planeNormal);
    if (sqr < Mathf::kEpsilon * Mathf::kEpsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * Dot(normal, direction) * normal;
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqr = SqrMagnitude(v);
    if (sqr <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqr));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float distance = Magnitude(toTarget);
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + toTarget * (maxDistanceDelta / distance);
}

Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

namespace {

// Rodrigues' formula; axis is a unit vector.
Vector3 RotateAbout(const Vector3& v, const Vector3& axis, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1.0f - c));
}

}  // namespace

Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lengthA = Magnitude(a);
    const float lengthB = Magnitude(b);
    // Without two directions there is nothing to turn: blend linearly.
    if (lengthA <= Mathf::kEpsilon || lengthB <= Mathf::kEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    const float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    const float length = Mathf::LerpUnclamped(lengthA, lengthB, t);
    if (cosine > 0.9999995f) return Normalized(LerpUnclamped(dirA, dirB, t)) * length;
    Vector3 axis = Cross(dirA, dirB);
    if (SqrMagnitude(axis) < 1e-12f) {
        // Opposite: any perpendicular axis works; prefer turning about world up.
        axis = ProjectOnPlane(Vector3(0, 1, 0), dirA);
        if (SqrMagnitude(axis) < 1e-6f) axis = ProjectOnPlane(Vector3(1, 0, 0), dirA);
    }
    axis = Normalized(axis);
    return RotateAbout(dirA, axis, std::acos(cosine) * t) * length;
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    // Same spring as the scalar form; see Mathf::SmoothDamp.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 wanted = target;
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    if (Dot(wanted - current, output - wanted) > 0.0f) {
        output = wanted;
        currentVelocity = Vector3(0.0f);
    }
    return output;
}

}  // namespace engine
