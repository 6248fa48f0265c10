#pragma once
// Screen rectangles (x, y is the minimum corner) and axis-aligned boxes.
#include "engine/math/types.h"

namespace engine {

Rect MakeRectMinMax(float xMin, float yMin, float xMax, float yMax);
float XMin(const Rect& r);
float XMax(const Rect& r);
float YMin(const Rect& r);
float YMax(const Rect& r);
Vector2 Center(const Rect& r);
Vector2 Size(const Rect& r);
// Minimum edges inside, maximum edges outside, so that rectangles tiling the
// screen never both claim a touch on their shared edge.
bool Contains(const Rect& r, const Vector2& point);
// True when the two share some area; touching edges do not overlap.
bool Overlaps(const Rect& a, const Rect& b);

Bounds MakeBoundsMinMax(const Vector3& min, const Vector3& max);
Vector3 Min(const Bounds& b);
Vector3 Max(const Bounds& b);
Vector3 Size(const Bounds& b);
// Faces count as inside, for both tests.
bool Contains(const Bounds& b, const Vector3& point);
bool Intersects(const Bounds& a, const Bounds& b);
// Grows the box just enough to hold the point or the other box.
void Encapsulate(Bounds& b, const Vector3& point);
void Encapsulate(Bounds& b, const Bounds& other);

}  // namespace engine
