/*
 * Finds where rays and moving segments first touch simple shapes, the nearest points between
 * shapes, and whether boxes overlap boxes or triangles. A moving round shape is reduced to a thin
 * one: its radius r is added to the target, so a sphere becomes a ray and a capsule becomes a
 * segment. Larger queries are put together from smaller ones, and the best time so far is handed
 * on as the limit, so that a later candidate must beat it. Boxes are centred on the origin along
 * the axes with half size h, so other shapes must be brought into the box's frame first.
 * Directions need unit length, and a default Entry or Sweep means a miss.
 */
#include "engine/physics/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine::geom {
namespace {

using glm::cross;
using glm::dot;

struct Edge {
    V3 a, b;
};

// Edge n (0..11) of a box: four along each axis.
Edge BoxEdge(const V3& h, int n) {
    // n / 4 picks the axis k the edge runs along and the two low bits pick the sides of the other
    // two. Edge 6 runs along y at z = -h.z and x = +h.x. End a is never above end b on an axis, so
    // callers can pass the two ends as the edge's bounding box.
    const int k = n / 4, i = (k + 1) % 3, j = (k + 2) % 3;
    const double si = (n & 1) ? h[i] : -h[i], sj = (n & 2) ? h[j] : -h[j];
    Edge e{V3(0.0), V3(0.0)};
    e.a[i] = e.b[i] = si;
    e.a[j] = e.b[j] = sj;
    e.a[k] = -h[k];
    e.b[k] = h[k];
    return e;
}

// Whether the boxes [alo, ahi] and [blo, bhi] overlap.
bool BoundsOverlap(const V3& alo, const V3& ahi, const V3& blo, const V3& bhi) {
    // Boxes that merely touch count as overlapping.
    return alo.x <= bhi.x && blo.x <= ahi.x && alo.y <= bhi.y && blo.y <= ahi.y && alo.z <= bhi.z && blo.z <= ahi.z;
}

// The least distance between two boxes (0 when they overlap).
double BoundsGap(const V3& alo, const V3& ahi, const V3& blo, const V3& bhi) {
    // On each axis at most one of the two differences is positive, and none where the ranges
    // overlap. Boxes 3 apart in x and 4 apart in y are 5 apart.
    const V3 gap = glm::max(glm::max(blo - ahi, alo - bhi), V3(0.0));
    return glm::length(gap);
}

bool InsideBox(const V3& p, const V3& h) {
    return std::abs(p.x) <= h.x && std::abs(p.y) <= h.y && std::abs(p.z) <= h.z;
}

// p in the triangle's plane lies inside it (n = cross(b - a, c - a), any length).
bool InsideTriangle(const V3& p, const V3& a, const V3& b, const V3& c, const V3& n) {
    // Only the signs matter, which is why n may have any length. Since n turns with the order of
    // the corners, either winding works, and points on an edge count as inside.
    return dot(cross(b - a, p - a), n) >= 0.0 && dot(cross(c - b, p - b), n) >= 0.0 &&
           dot(cross(a - c, p - c), n) >= 0.0;
}

}  // namespace

// --- rays ------------------------------------------------------------------------

Entry RayBox(const V3& o, const V3& d, const V3& h, double tmax) {
    // tNear is the latest entry into the three slabs and tFar the earliest exit; the ray is in the
    // box only between them. From (-5, 0, 0) along +x against half size 1, the x slab gives 4 and
    // 6, so the hit is at 4 with normal (-1, 0, 0).
    double tNear = -kNone, tFar = kNone;
    int axis = -1;
    double sign = 0.0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to the slab never crosses its faces: it is either outside for good or not
        // limited by this axis. Dividing by the zero would spoil the comparisons below.
        if (d[i] == 0.0) {
            if (o[i] < -h[i] || o[i] > h[i]) return {};
            continue;
        }
        const double inv = 1.0 / d[i];
        double t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        // The sign of the entered face's normal: a ray going up the axis enters by the low face
        // (-1), one going down has its two times swapped and enters by the high face (+1).
        double s = -1.0;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0;
        }
        // The strict comparison lets the lower axis keep the normal when the ray enters exactly
        // through an edge or corner.
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return {};
    }
    // No slab constraint, or a negative entry: the ray starts inside.
    if (axis < 0 || tNear < 0.0 || tNear > tmax) return {};
    Entry e;
    e.t = tNear;
    e.normal[axis] = sign;
    return e;
}

Entry RaySphere(const V3& o, const V3& d, const V3& c, double r, double tmax) {
    const V3 m = o - c;
    const double b = dot(m, d);
    const double cc = dot(m, m) - r * r;
    // A start inside the sphere, or a ray that leads away from the centre, is a miss.
    if (cc < 0.0 || b > 0.0) return {};
    const double disc = b * b - cc;
    if (disc < 0.0) return {};
    // b is at most 0 here, so this adds two terms that are not negative. Starting 5 from the
    // centre of a unit sphere and aimed at it, b = -5, cc = 24 and disc = 1, so t = 24 / 6 = 4.
    // The sum is 0 only for a ray that starts on the surface and runs along it, which touches at
    // 0.
    const double den = -b + std::sqrt(disc);
    // The smaller root, in the form that does not cancel.
    const double t = den > 0.0 ? cc / den : 0.0;
    if (t > tmax) return {};
    Entry e;
    e.t = t;
    // A sphere of radius 0 has no surface direction, so its normal points back along the ray.
    e.normal = r > 0.0 ? (m + d * t) / r : -d;
    return e;
}

// The earliest hit among the round side, taken as an endless cylinder cut to the length of the
// axis, and the two end spheres.
Entry RayCapsule(const V3& o, const V3& d, const V3& a, const V3& b, double r, double tmax) {
    const V3 ba = b - a;
    const double len2 = dot(ba, ba);
    if (len2 < 1e-24) return RaySphere(o, d, a, r, tmax);
    V3 onAxis;
    // The parts below can't tell that the start is inside the whole: a ray from the middle along
    // the axis would otherwise hit an end sphere from within the capsule.
    if (PointSegment(o, a, b, onAxis) < r) return {};
    Entry best;
    const double len = std::sqrt(len2);
    const V3 u = ba / len;
    const V3 oa = o - a;
    const double du = dot(d, u), ou = dot(oa, u);
    // Removing the share along the axis leaves a flat problem, a ray against a circle of radius r.
    const V3 dp = d - u * du, op = oa - u * ou;
    const double A = dot(dp, dp), B = dot(dp, op), C = dot(op, op) - r * r;
    // The side can be entered only from outside the cylinder and towards its axis. A ray parallel
    // to the axis can meet nothing but the ends.
    if (A > 1e-18 && C >= 0.0 && B < 0.0) {
        const double disc = B * B - A * C;
        if (disc >= 0.0) {
            // The same root form as in RaySphere, but dp may be shorter than d, so A stays in the
            // discriminant.
            const double t = C / (-B + std::sqrt(disc));
            const double y = ou + t * du;
            // Beyond the ends of the axis the cylinder isn't part of the capsule; the spheres
            // decide there.
            if (y >= 0.0 && y <= len && t <= tmax) {
                best.t = t;
                best.normal = r > 0.0 ? (op + dp * t) / r : -d;
            }
        }
    }
    for (const V3* c : {&a, &b}) {
        Entry e = RaySphere(o, d, *c, r, std::min(tmax, best.t));
        if (e && e.t < best.t) best = e;
    }
    return best;
}

// Solves for the hit as a + u * e1 + v * e2, the Möller-Trumbore method: u and v are the weights
// of b and c, and the hit is inside when neither is negative and their sum is at most 1.
Entry RayTriangle(const V3& o, const V3& d, const V3& a, const V3& b, const V3& c, double tmax) {
    const V3 e1 = b - a, e2 = c - a;
    const V3 p = cross(d, e2);
    const double det = dot(e1, p);
    const V3 n = cross(e1, e2);
    const double nlen = glm::length(n);
    // det is -dot(d, n), so dividing it by nlen would give the cosine between ray and normal.
    // Scaling the tolerance by nlen thus rejects rays in the triangle's plane alike for small and
    // large triangles, and triangles without area too.
    if (nlen == 0.0 || std::abs(det) <= 1e-14 * nlen) return {};
    const double inv = 1.0 / det;
    const V3 s = o - a;
    const double u = dot(s, p) * inv;
    if (u < 0.0 || u > 1.0) return {};
    const V3 q = cross(s, e1);
    const double v = dot(d, q) * inv;
    if (v < 0.0 || u + v > 1.0) return {};
    const double t = dot(e2, q) * inv;
    if (t < 0.0 || t > tmax) return {};
    Entry e;
    e.t = t;
    e.normal = n / nlen;
    // Whichever side is hit, the normal is turned against the ray.
    if (dot(e.normal, d) > 0.0) e.normal = -e.normal;
    return e;
}

Entry RayRoundedBox(const V3& o, const V3& d, const V3& h, double r, double tmax) {
    if (r <= 0.0) return RayBox(o, d, h, tmax);
    // The rounded box lies inside the box grown by r. Where the ray enters
    // that over a face's middle, it enters the rounded box right there.
    const V3 grown = h + V3(r);
    double t0 = 0.0;
    if (!InsideBox(o, grown)) {
        const Entry e = RayBox(o, d, grown, tmax);
        if (!e) return {};
        const V3 p = o + d * e.t;
        int outside = 0;
        // Counts the axes on which the entry point lies beyond the plain box: one means over a
        // face, two an edge, three a corner. With h = (1, 1, 1) and r = 0.5, (1.5, 0.2, 0.3) is
        // final, while at (1.5, 1.2, 0) the rounded edge lies deeper.
        for (int i = 0; i < 3; ++i) outside += std::abs(p[i]) > h[i] ? 1 : 0;
        if (outside <= 1) return e;
        t0 = e.t;
    }
    // Otherwise: the rounded box is the union of the box grown along one
    // axis at a time and the twelve edge capsules, and the first entry into
    // the union is the first entry into any of them. Only edges near the part
    // of the ray inside the grown box can be met.
    double t1 = tmax;
    // Shortens t1 to where the ray leaves the grown box: the later crossing on each axis, the
    // earliest over the axes. An axis the ray doesn't move along sets no limit.
    for (int i = 0; i < 3; ++i)
        if (d[i] != 0.0) t1 = std::min(t1, std::max((-grown[i] - o[i]) / d[i], (grown[i] - o[i]) / d[i]));
    // Widened by r because the edges are tested below as bare lines, while their capsules reach r
    // further.
    const V3 lo = glm::min(o + d * t0, o + d * t1) - V3(r), hi = glm::max(o + d * t0, o + d * t1) + V3(r);
    Entry best;
    for (int i = 0; i < 3; ++i) {
        V3 hi3 = h;
        hi3[i] += r;
        Entry e = RayBox(o, d, hi3, std::min(tmax, best.t));
        if (e && e.t < best.t) best = e;
    }
    for (int n = 0; n < 12; ++n) {
        const Edge edge = BoxEdge(h, n);
        if (!BoundsOverlap(lo, hi, edge.a, edge.b)) continue;
        Entry e = RayCapsule(o, d, edge.a, edge.b, r, std::min(tmax, best.t));
        if (e && e.t < best.t) best = e;
    }
    return best;
}

Entry RayRoundedTriangle(const V3& o, const V3& d, const V3& a, const V3& b, const V3& c, double r, double tmax) {
    if (r <= 0.0) return RayTriangle(o, d, a, b, c, tmax);
    Entry best;
    const V3 nraw = cross(b - a, c - a);
    const double nlen = glm::length(nraw);
    // A triangle without area has no plane to offset and is left to its edge capsules.
    if (nlen > 0.0) {
        const V3 n = nraw / nlen;
        // s0 is the start's signed height over the plane. The face, moved out by r, is met from
        // either side: at height 3 with r = 0.5, straight down, t = (0.5 - 3) / -1 = 2.5.
        const double s0 = dot(n, o - a), nd = dot(n, d);
        double t = -1.0, sign = 0.0;
        if (s0 > r && nd < 0.0) {
            t = (r - s0) / nd;
            sign = 1.0;
        } else if (s0 < -r && nd > 0.0) {
            t = (-r - s0) / nd;
            sign = -1.0;
        }
        // The sphere's centre is r off the plane at contact; stepping back by r gives the touched
        // point, which must lie in the triangle. Outside it the edges decide.
        if (t >= 0.0 && t <= tmax && InsideTriangle(o + d * t - n * (sign * r), a, b, c, nraw)) {
            best.t = t;
            best.normal = n * sign;
        }
    }
    const V3* corners[3] = {&a, &b, &c};
    // The three edge capsules bring the rounded corners with them as their end spheres.
    for (int i = 0; i < 3; ++i) {
        Entry e = RayCapsule(o, d, *corners[i], *corners[(i + 1) % 3], r, std::min(tmax, best.t));
        if (e && e.t < best.t) best = e;
    }
    return best;
}

// --- sweeps ----------------------------------------------------------------------

Sweep SweepSegmentSegment(const V3& p1, const V3& p2, const V3& d, double tmax, const V3& q1, const V3& q2, double r) {
    // In the space of differences q - p the two segments make a parallelogram;
    // the moving segment touches the target when the ray from the origin along
    // d enters that parallelogram grown by r: the four edge capsules or the
    // thick plate between them.
    const V3 eA = p2 - p1, eB = q2 - q1;
    Sweep best;
    const V3 origin(0.0);
    // Each edge of the parallelogram holds one segment end fixed: kinds 0 and 1 the target's q1
    // and q2, kinds 2 and 3 the mover's p1 and p2. For the first two the touched point is that end
    // itself; for the others it is found by adding the mover's end back to the difference m.
    auto capsule = [&](const V3& a, const V3& b, int kind) {
        Entry e = RayCapsule(origin, d, a, b, r, std::min(tmax, best.t));
        if (!e || e.t >= best.t) return;
        const V3 m = d * e.t - e.normal * r;  // nearest point of the edge, as a difference q - p
        best.t = e.t;
        best.normal = e.normal;
        best.point = kind == 0 ? q1 : kind == 1 ? q2 : kind == 2 ? m + p1 : m + p2;
    };
    capsule(q1 - p1, q1 - p2, 0);
    // When the target is a single point this edge would repeat the first one; the same goes for
    // the last edge when the mover is a point.
    if (q2 != q1) capsule(q2 - p1, q2 - p2, 1);
    capsule(q1 - p1, q2 - p1, 2);
    if (p2 != p1) capsule(q1 - p2, q2 - p2, 3);

    V3 n = cross(eA, eB);
    const double n2 = dot(n, n);
    // n2 is the product of the squared lengths and the squared sine of the angle between them, so
    // the limit is relative. Parallel segments span no plate, and their edge capsules already
    // cover them.
    if (n2 > 1e-20 * dot(eA, eA) * dot(eB, eB) && n2 > 0.0) {
        n /= std::sqrt(n2);
        const V3 base = q1 - p1;
        const double g0 = -dot(n, base), nd = dot(n, d);
        double t = -1.0, sign = 0.0;
        if (g0 > r && nd < 0.0) {
            t = (r - g0) / nd;
            sign = 1.0;
        } else if (g0 < -r && nd > 0.0) {
            t = (-r - g0) / nd;
            sign = -1.0;
        }
        if (t >= 0.0 && t <= std::min(tmax, best.t)) {
            // w = s * eB - u * eA on the parallelogram's plane.
            const V3 w = d * t - n * (sign * r) - base;
            // Two equations for s and u, from the dot products of w with both edges, solved by
            // Cramer's rule. s is the place along the target and u the place along the mover.
            const double a11 = dot(eB, eB), a12 = -dot(eB, eA), a22 = dot(eA, eA);
            const double b1 = dot(eB, w), b2 = -dot(eA, w);
            const double det = a11 * a22 - a12 * a12;
            if (det > 0.0) {
                const double s = (b1 * a22 - b2 * a12) / det;
                const double u = (a11 * b2 - a12 * b1) / det;
                // Both within 0..1 means that the insides of the segments meet; otherwise the
                // plane was reached outside the plate.
                if (s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0 && t < best.t) {
                    best.t = t;
                    best.normal = n * sign;
                    best.point = q1 + eB * s;
                }
            }
        }
    }
    return best;
}

Sweep SweepSegmentBox(const V3& p1, const V3& p2, const V3& d, double tmax, const V3& h, double r) {
    Sweep best;
    auto end = [&](const V3& p) {
        Entry e = RayRoundedBox(p, d, h, r, std::min(tmax, best.t));
        if (!e || e.t >= best.t) return;
        best.t = e.t;
        best.normal = e.normal;
        // From the sphere's centre at contact, r back along the normal is the touched point on the
        // box.
        best.point = p + d * e.t - e.normal * r;
    };
    end(p1);
    // Both ends equal means a moving sphere, which the first test has fully answered.
    if (p2 == p1) return best;
    end(p2);
    // The segment's inside can only touch the box first along an edge, and
    // only an edge within reach of where the segment sweeps.
    const double reach = std::min(tmax, best.t);
    // The box around the segment's whole path: its bounds at the start joined with the same bounds
    // moved by reach.
    const V3 lo = glm::min(glm::min(p1, p2), glm::min(p1, p2) + d * reach) - V3(r);
    const V3 hi = glm::max(glm::max(p1, p2), glm::max(p1, p2) + d * reach) + V3(r);
    for (int n = 0; n < 12; ++n) {
        const Edge edge = BoxEdge(h, n);
        if (!BoundsOverlap(lo, hi, edge.a, edge.b)) continue;
        Sweep s = SweepSegmentSegment(p1, p2, d, std::min(tmax, best.t), edge.a, edge.b, r);
        if (s && s.t < best.t) best = s;
    }
    return best;
}

Sweep SweepSegmentTriangle(const V3& p1, const V3& p2, const V3& d, double tmax, const V3& a, const V3& b, const V3& c,
                           double r) {
    Sweep best;
    auto end = [&](const V3& p) {
        Entry e = RayRoundedTriangle(p, d, a, b, c, r, std::min(tmax, best.t));
        if (!e || e.t >= best.t) return;
        best.t = e.t;
        best.normal = e.normal;
        best.point = p + d * e.t - e.normal * r;
    };
    end(p1);
    if (p2 == p1) return best;
    end(p2);
    // No separate test of the segment's inside against the face is needed: coming from apart, an
    // end reaches the face no later than the inside does, or the contact is at an edge.
    const V3* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        Sweep s = SweepSegmentSegment(p1, p2, d, std::min(tmax, best.t), *corners[i], *corners[(i + 1) % 3], r);
        if (s && s.t < best.t) best = s;
    }
    return best;
}

// --- closest points --------------------------------------------------------------

double PointSegment(const V3& p, const V3& a, const V3& b, V3& onSeg) {
    const V3 ab = b - a;
    const double len2 = dot(ab, ab);
    // A segment of length zero is treated as its point a. Otherwise t is the projection as a share
    // of the length, held to the ends: for a = (0, 0, 0), b = (4, 0, 0) and p = (6, 3, 0), 1.5
    // becomes 1 and b is nearest.
    double t = len2 > 0.0 ? dot(p - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    onSeg = a + ab * t;
    return glm::length(p - onSeg);
}

double PointBox(const V3& p, const V3& h, V3& onBox) {
    // A point inside the box is its own nearest point, so the distance is 0 and tells no depth.
    onBox = glm::clamp(p, -h, h);
    return glm::length(p - onBox);
}

double PointTriangle(const V3& p, const V3& a, const V3& b, const V3& c, V3& onTri) {
    // Voronoi regions of the vertices, edges and face, in that order.
    const V3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    // Behind a along both edges that leave it, so the corner a is nearest; b and c are tested the
    // same way.
    if (d1 <= 0.0 && d2 <= 0.0) {
        onTri = a;
        return glm::length(p - onTri);
    }
    const V3 bp = p - b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0.0 && d4 <= d3) {
        onTri = b;
        return glm::length(p - onTri);
    }
    // Proportional to c's weight in the face. Not positive means that p lies across the edge ab,
    // and the signs of d1 and d3 say that it projects between a and b.
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
        // d1 - d3 is the squared length of ab. For an edge 4 long and a projection 1 from a, d1 =
        // 4 and d3 = -12, so the share is 4 / 16 = 0.25.
        onTri = a + ab * (d1 / (d1 - d3));
        return glm::length(p - onTri);
    }
    const V3 cp = p - c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0.0 && d5 <= d6) {
        onTri = c;
        return glm::length(p - onTri);
    }
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
        onTri = a + ac * (d2 / (d2 - d6));
        return glm::length(p - onTri);
    }
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
        onTri = b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
        return glm::length(p - onTri);
    }
    const double sum = va + vb + vc;
    if (sum == 0.0) {  // a degenerate triangle: its longest edge decides
        V3 best;
        double dist = PointSegment(p, a, b, best);
        V3 q;
        if (double e = PointSegment(p, b, c, q); e < dist) {
            dist = e;
            best = q;
        }
        if (double e = PointSegment(p, c, a, q); e < dist) {
            dist = e;
            best = q;
        }
        onTri = best;
        return dist;
    }
    // p projects into the face: va, vb and vc divided by their sum are the weights of the corners.
    const double denom = 1.0 / sum;
    onTri = a + ab * (vb * denom) + ac * (vc * denom);
    return glm::length(p - onTri);
}

double SegmentSegment(const V3& p1, const V3& p2, const V3& q1, const V3& q2, V3& onP, V3& onQ) {
    const V3 d1 = p2 - p1, d2 = q2 - q1, r = p1 - q1;
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    double s = 0.0, t = 0.0;
    const double eps = 1e-24;
    if (a <= eps && e <= eps) {
        s = t = 0.0;
    } else if (a <= eps) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = dot(d1, d2);
            const double denom = a * e - b * b;
            // First the nearest place on the endless lines, held to the first segment. For
            // parallel lines denom vanishes, and s = 0 serves as the starting place.
            s = denom > 1e-18 * a * e ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            // Holding t to an end moves the point on the second segment, so s must be found again
            // for that end. For P from (0, 0, 0) to (4, 0, 0) and Q from (2, 1, 0) to (2, 3, 0), t
            // = -0.5 becomes 0, s is 0.5 and the distance 1.
            if (t < 0.0) {
                t = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    onP = p1 + d1 * s;
    onQ = q1 + d2 * t;
    return glm::length(onP - onQ);
}

double SegmentBox(const V3& p1, const V3& p2, const V3& h, V3& onSeg, V3& onBox) {
    // Tested first because RayBox reports a miss for a start inside the box.
    if (InsideBox(p1, h)) {
        onSeg = onBox = p1;
        return 0.0;
    }
    const V3 dir = p2 - p1;
    const double len = glm::length(dir);
    if (len > 0.0) {
        // With a unit direction and the length as limit, a hit means that the segment enters the
        // box; both nearest points are then the entry point.
        if (Entry e = RayBox(p1, dir / len, h, len)) {
            onSeg = onBox = p1 + dir / len * e.t;
            return 0.0;
        }
    }
    // Apart: the nearest pair has an end of the segment or an edge of the box in it.
    double best = PointBox(p1, h, onBox);
    onSeg = p1;
    V3 a, b;
    if (double dd = PointBox(p2, h, b); dd < best) {
        best = dd;
        onSeg = p2;
        onBox = b;
    }
    if (len > 0.0) {
        const V3 lo = glm::min(p1, p2), hi = glm::max(p1, p2);
        for (int n = 0; n < 12; ++n) {
            const Edge edge = BoxEdge(h, n);
            // The gap between the bounding boxes is never more than the true distance, so an edge
            // skipped here could not have improved on best.
            if (BoundsGap(lo, hi, edge.a, edge.b) >= best) continue;
            if (double dd = SegmentSegment(p1, p2, edge.a, edge.b, a, b); dd < best) {
                best = dd;
                onSeg = a;
                onBox = b;
            }
        }
    }
    return best;
}

double SegmentTriangle(const V3& p1, const V3& p2, const V3& a, const V3& b, const V3& c, V3& onSeg, V3& onTri) {
    const V3 dir = p2 - p1;
    const double len = glm::length(dir);
    if (len > 0.0) {
        // A segment lying in the triangle's plane misses here; the tests of ends and edges below
        // find its contact instead.
        if (Entry e = RayTriangle(p1, dir / len, a, b, c, len)) {
            onSeg = onTri = p1 + dir / len * e.t;
            return 0.0;
        }
    }
    double best = PointTriangle(p1, a, b, c, onTri);
    onSeg = p1;
    V3 x, y;
    if (len == 0.0) return best;
    if (double dd = PointTriangle(p2, a, b, c, y); dd < best) {
        best = dd;
        onSeg = p2;
        onTri = y;
    }
    const V3* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        if (double dd = SegmentSegment(p1, p2, *corners[i], *corners[(i + 1) % 3], x, y); dd < best) {
            best = dd;
            onSeg = x;
            onTri = y;
        }
    }
    return best;
}

// --- separating axes -------------------------------------------------------------

bool BoxBox(const V3& ha, const V3& hb, const glm::dmat3& rot, const V3& t) {
    // R[i][j]: A's axis i against B's axis j; the epsilon keeps near-parallel
    // edge pairs from producing a false separating axis.
    double R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // glm stores columns first, so rot[j] is B's axis j in A's frame; t is B's centre in
            // that frame.
            R[i][j] = rot[j][i];
            AbsR[i][j] = std::abs(R[i][j]) + 1e-12;
        }
    // A's own axes: apart when the centres are further from each other than both half sizes along
    // the axis. Two unrotated boxes of half size 1 are apart at 2.5, while at exactly 2 they count
    // as touching.
    for (int i = 0; i < 3; ++i) {
        const double rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const double ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        const double tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(tj) > ra + hb[j]) return false;
    }
    // The nine axes at right angles to an edge of each box. A box's own edge direction adds
    // nothing to its reach on such an axis, so two terms remain for each box.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const double ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            const double rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            const double tt = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(tt) > ra + rb) return false;
        }
    }
    return true;
}

bool BoxTriangle(const V3& h, const V3& a, const V3& b, const V3& c) {
    const V3 f[3] = {b - a, c - b, a - c};
    auto separated = [&](const V3& axis) {
        const double len2 = dot(axis, axis);
        // Parallel edges give a cross product near zero, onto which everything projects as 0; such
        // an axis can't prove a gap.
        if (len2 < 1e-24) return false;
        const double pa = dot(a, axis), pb = dot(b, axis), pc = dot(c, axis);
        const double rb = h.x * std::abs(axis.x) + h.y * std::abs(axis.y) + h.z * std::abs(axis.z);
        // The axis needs no unit length, as both sides scale with it. Touching is not separation.
        return std::max({pa, pb, pc}) < -rb || std::min({pa, pb, pc}) > rb;
    };
    for (int i = 0; i < 3; ++i) {
        V3 e(0.0);
        e[i] = 1.0;
        if (separated(e)) return false;
        for (const V3& fj : f)
            if (separated(cross(e, fj))) return false;
    }
    // The triangle's normal is the last of thirteen axes; when none separates them, the two convex
    // shapes overlap.
    return !separated(cross(f[0], f[1]));
}

}  // namespace engine::geom
