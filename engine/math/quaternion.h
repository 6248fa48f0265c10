#pragma once
// Rotations with the game's conventions: left-handed, y up, z forward, x right;
// Euler angles in degrees applied as yaw(y) * pitch(x) * roll(z), so yaw is
// outermost and +pitch looks down. Rotate a vector with `q * v`.
//
// A zero quaternion (a rotation field nobody set) is read as the identity by
// every blend here, so nothing returns NaN.
#include "engine/math/types.h"

namespace engine {

Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// Each angle in [0, 360). Pitch comes back within [0, 90] or [270, 360); at
// straight up or down the whole turn is put into yaw and roll is 0.
Vector3 EulerAngles(const Quaternion& q);

// A zero axis gives the identity.
Quaternion AngleAxis(float degrees, const Vector3& axis);

// The rotation whose forward (z) is `forward` and whose up is as close to `up`
// as possible. A zero forward gives the identity; a forward along `up` turns
// straight from world forward onto it.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0.0f, 1.0f, 0.0f));

// The shortest turn taking direction a onto direction b. Opposite directions
// turn half round about an axis perpendicular to a, world up when it can.
Quaternion FromToRotation(const Vector3& a, const Vector3& b);

// Spherical blend along the shorter arc; Slerp clamps t to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear blend along the shorter arc, t clamped to 0..1.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Turns from towards to by at most maxDegrees, landing on `to` when closer.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

Quaternion Inverse(const Quaternion& q);
Quaternion Normalized(const Quaternion& q);  // zero gives the identity
float Dot(const Quaternion& a, const Quaternion& b);
// The angle in degrees (0..180) of the turn between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);

}  // namespace engine
