/*
 * Copies vectors and quaternions component by component to and from Bullet, casting geom::V3 to
 * btScalar on the way in.
 */
#pragma once
// Conversions between the game's math types and Bullet's (single precision).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "engine/math/types.h"
#include "engine/physics/geometry.h"

namespace engine {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btVector3 ToBt(const geom::V3& v) {
    return btVector3(static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z));
}
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
// Has its own name because C++ cannot overload on the return type alone.
inline geom::V3 FromBtD(const btVector3& v) { return geom::V3(v.x(), v.y(), v.z()); }
inline Quaternion FromBt(const btQuaternion& q) { return MakeQuaternion(q.x(), q.y(), q.z(), q.w()); }

}  // namespace engine
