#include "engine/math/rect.h"

#include <glm/common.hpp>

namespace engine {

Rect MakeRectMinMax(float xMin, float yMin, float xMax, float yMax) { return {xMin, yMin, xMax - xMin, yMax - yMin}; }

float XMin(const Rect& r) { return r.x; }
float XMax(const Rect& r) { return r.x + r.width; }
float YMin(const Rect& r) { return r.y; }
float YMax(const Rect& r) { return r.y + r.height; }
Vector2 Center(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
Vector2 Size(const Rect& r) { return {r.width, r.height}; }

bool Contains(const Rect& r, const Vector2& point) {
    return point.x >= XMin(r) && point.x < XMax(r) && point.y >= YMin(r) && point.y < YMax(r);
}

bool Overlaps(const Rect& a, const Rect& b) {
    return XMin(b) < XMax(a) && XMax(b) > XMin(a) && YMin(b) < YMax(a) && YMax(b) > YMin(a);
}

Bounds MakeBoundsMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

Vector3 Min(const Bounds& b) { return b.center - b.extents; }
Vector3 Max(const Bounds& b) { return b.center + b.extents; }
Vector3 Size(const Bounds& b) { return b.extents * 2.0f; }

bool Contains(const Bounds& b, const Vector3& point) {
    const Vector3 lo = Min(b), hi = Max(b);
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Intersects(const Bounds& a, const Bounds& b) {
    const Vector3 aMin = Min(a), aMax = Max(a), bMin = Min(b), bMax = Max(b);
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

void Encapsulate(Bounds& b, const Vector3& point) {
    b = MakeBoundsMinMax(glm::min(Min(b), point), glm::max(Max(b), point));
}

void Encapsulate(Bounds& b, const Bounds& other) {
    b = MakeBoundsMinMax(glm::min(Min(b), Min(other)), glm::max(Max(b), Max(other)));
}

}  // namespace engine
