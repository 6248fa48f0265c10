#pragma once
// Vector helpers. Directions shorter than Mathf::kEpsilon count as none: they
// normalise to zero and give an angle of 0, never NaN.
#include "engine/math/types.h"

namespace engine {

float Dot(const Vector2& a, const Vector2& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);

float Magnitude(const Vector2& v);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector2& v);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector2& a, const Vector2& b);
float Distance(const Vector3& a, const Vector3& b);

// The unit vector along v, or zero when |v| is 1e-5 or less.
Vector2 Normalized(const Vector2& v);
Vector3 Normalized(const Vector3& v);

// Unsigned angle in degrees (0..180); 0 when |a| * |b| < 1e-15.
float Angle(const Vector2& a, const Vector2& b);
float Angle(const Vector3& a, const Vector3& b);
// The unsigned angle, positive when going from `from` to `to` is a positive
// turn about `axis` in the AngleAxis sense (z to x about +y), else negative.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

Vector3 Project(const Vector3& v, const Vector3& onNormal);  // zero for a zero normal
// v minus its part along the normal; a (near) zero normal leaves v unchanged.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Reflect(const Vector3& direction, const Vector3& normal);
Vector3 Scale(const Vector3& a, const Vector3& b);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);

Vector2 Lerp(const Vector2& a, const Vector2& b, float t);  // t clamped to 0..1
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
// Turns a towards b on the sphere while the length goes linearly from |a| to
// |b| (t clamped to 0..1). Opposite vectors turn about an axis perpendicular
// to a, preferring a turn about world up.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);

// Vector form of Mathf::SmoothDamp; the change is limited by length.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);

}  // namespace engine
