#pragma once
// Exact shape tests, in double precision. Bullet only finds the candidates;
// every answer that shots, sight lines and the character controller depend on
// comes from these closed forms.
//
// Conventions: boxes are centred on the origin of their own frame with half
// extents h; capsules and spheres are a core (segment or point) plus a radius;
// ray and sweep directions are unit vectors and t is a distance along them.
#include <limits>

#include <glm/glm.hpp>

namespace engine::geom {

using V3 = glm::dvec3;

inline constexpr double kNone = std::numeric_limits<double>::infinity();

// Where a ray enters a shape, and the shape's outward normal there.
struct Entry {
    double t = kNone;
    V3 normal{0.0};
    explicit operator bool() const { return t != kNone; }
};

// First contact of a moving core with an inflated target core: the distance
// travelled, the target's outward normal and the contact point on the target's core.
struct Sweep {
    double t = kNone;
    V3 normal{0.0};
    V3 point{0.0};
    explicit operator bool() const { return t != kNone; }
};

// Rays. A ray that starts inside the shape gives no entry; one that starts on
// its surface and points inwards enters at t = 0. Triangles are two-sided.
Entry RayBox(const V3& o, const V3& d, const V3& h, double tmax);
Entry RaySphere(const V3& o, const V3& d, const V3& c, double r, double tmax);
Entry RayCapsule(const V3& o, const V3& d, const V3& a, const V3& b, double r, double tmax);
Entry RayTriangle(const V3& o, const V3& d, const V3& a, const V3& b, const V3& c, double tmax);
// The box or triangle grown by r in every direction (rounded edges and corners).
Entry RayRoundedBox(const V3& o, const V3& d, const V3& h, double r, double tmax);
Entry RayRoundedTriangle(const V3& o, const V3& d, const V3& a, const V3& b, const V3& c, double r, double tmax);

// Sweeps of the segment [p1, p2] (a point when p1 == p2) along d against a
// target core inflated by r. The caller has made sure they are apart at t = 0.
Sweep SweepSegmentSegment(const V3& p1, const V3& p2, const V3& d, double tmax, const V3& q1, const V3& q2, double r);
Sweep SweepSegmentBox(const V3& p1, const V3& p2, const V3& d, double tmax, const V3& h, double r);
Sweep SweepSegmentTriangle(const V3& p1, const V3& p2, const V3& d, double tmax, const V3& a, const V3& b, const V3& c,
                           double r);

// Closest points. Each returns the distance and writes the closest point on
// the first and on the second argument (0 and some common point when they touch).
double PointSegment(const V3& p, const V3& a, const V3& b, V3& onSeg);
double PointBox(const V3& p, const V3& h, V3& onBox);
double PointTriangle(const V3& p, const V3& a, const V3& b, const V3& c, V3& onTri);
double SegmentSegment(const V3& p1, const V3& p2, const V3& q1, const V3& q2, V3& onP, V3& onQ);
double SegmentBox(const V3& p1, const V3& p2, const V3& h, V3& onSeg, V3& onBox);
double SegmentTriangle(const V3& p1, const V3& p2, const V3& a, const V3& b, const V3& c, V3& onSeg, V3& onTri);

// Boxes against boxes and triangles (separating axes). Box B is given in A's
// frame by its centre t and its axes as the columns of rot.
bool BoxBox(const V3& ha, const V3& hb, const glm::dmat3& rot, const V3& t);
bool BoxTriangle(const V3& h, const V3& a, const V3& b, const V3& c);

}  // namespace engine::geom
