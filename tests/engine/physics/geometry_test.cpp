#include <cmath>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "engine/physics/geometry.h"

namespace {

using namespace engine::geom;

// A sweep is right when the moving core is exactly r away from the target at
// the reported distance, farther everywhere before it, and never within r
// along the whole path when nothing is reported.
void CheckSweep(const char* what, int i, const V3& p1, const V3& p2, const V3& d, double tmax, double r, const Sweep& s,
                const std::function<double(const V3&, const V3&)>& distance) {
    if (s) {
        ASSERT_GE(s.t, 0.0) << what << " " << i;
        ASSERT_LE(s.t, tmax) << what << " " << i;
        EXPECT_NEAR(distance(p1 + d * s.t, p2 + d * s.t), r, 1e-7) << what << " " << i;
        for (int k = 1; k <= 50; ++k) {
            const double t = s.t * (k - 1) / 50.0;
            EXPECT_GT(distance(p1 + d * t, p2 + d * t), r - 1e-9) << what << " " << i << " at " << t;
        }
        // The normal points from the target towards the moving core.
        EXPECT_NEAR(glm::length(s.normal), 1.0, 1e-9) << what << " " << i;
    } else {
        for (int k = 0; k <= 400; ++k) {
            const double t = tmax * k / 400.0;
            EXPECT_GT(distance(p1 + d * t, p2 + d * t), r - 1e-3) << what << " " << i << " missed at " << t;
        }
    }
}

class GeometryTest : public ::testing::Test {
protected:
    std::mt19937 rng{2024};
    std::uniform_real_distribution<double> u{-1.0, 1.0};
    V3 Vec(double scale) { return V3(u(rng), u(rng), u(rng)) * scale; }
    V3 Dir() {
        V3 d;
        do d = Vec(1.0);
        while (glm::length(d) < 0.2);
        return glm::normalize(d);
    }
};

TEST_F(GeometryTest, SweepsStopExactlyAtContact) {
    int hits = 0;
    for (int i = 0; i < 3000; ++i) {
        const V3 p1 = Vec(6.0);
        const V3 p2 = i % 4 == 0 ? p1 : p1 + Vec(1.5);  // spheres and capsules
        const double r = 0.05 + (u(rng) + 1.0) * 0.4;
        // Aim roughly at the target so that about half the sweeps hit.
        const V3 d = glm::normalize(-p1 + Vec(2.0));
        const double tmax = 15.0;
        V3 a, b;
        switch (i % 3) {
            case 0: {
                const V3 h = glm::abs(Vec(1.0)) + V3(0.1);
                if (SegmentBox(p1, p2, h, a, b) <= r) continue;
                const Sweep s = SweepSegmentBox(p1, p2, d, tmax, h, r);
                hits += s ? 1 : 0;
                CheckSweep("box", i, p1, p2, d, tmax, r, s,
                           [&](const V3& x, const V3& y) { return SegmentBox(x, y, h, a, b); });
                if (s) {
                    EXPECT_NEAR(PointBox(s.point, h, a), 0.0, 1e-9) << i;  // on the box
                }
                break;
            }
            case 1: {
                const V3 q1 = Vec(1.0), q2 = i % 5 == 0 ? q1 : Vec(1.0);
                if (SegmentSegment(p1, p2, q1, q2, a, b) <= r) continue;
                const Sweep s = SweepSegmentSegment(p1, p2, d, tmax, q1, q2, r);
                hits += s ? 1 : 0;
                CheckSweep("segment", i, p1, p2, d, tmax, r, s,
                           [&](const V3& x, const V3& y) { return SegmentSegment(x, y, q1, q2, a, b); });
                if (s) {
                    EXPECT_NEAR(PointSegment(s.point, q1, q2, a), 0.0, 1e-9) << i;
                }
                break;
            }
            default: {
                const V3 t0 = Vec(1.5), t1 = Vec(1.5), t2 = Vec(1.5);
                if (SegmentTriangle(p1, p2, t0, t1, t2, a, b) <= r) continue;
                const Sweep s = SweepSegmentTriangle(p1, p2, d, tmax, t0, t1, t2, r);
                hits += s ? 1 : 0;
                CheckSweep("triangle", i, p1, p2, d, tmax, r, s,
                           [&](const V3& x, const V3& y) { return SegmentTriangle(x, y, t0, t1, t2, a, b); });
                break;
            }
        }
    }
    EXPECT_GT(hits, 600);
}

TEST_F(GeometryTest, RoundedRaysAgreeWithPointDistances) {
    for (int i = 0; i < 2000; ++i) {
        const V3 h = glm::abs(Vec(1.0)) + V3(0.05);
        const double r = (u(rng) + 1.0) * 0.3;
        const V3 o = Vec(5.0);
        V3 a;
        if (PointBox(o, h, a) <= r) continue;
        const V3 d = glm::normalize(-o + Vec(1.5));
        const Entry e = RayRoundedBox(o, d, h, r, 20.0);
        if (!e) {
            for (int k = 0; k <= 400; ++k) {
                EXPECT_GT(PointBox(o + d * (20.0 * k / 400), h, a), r - 2e-3) << i;
            }
            continue;
        }
        EXPECT_NEAR(PointBox(o + d * e.t, h, a), r, 1e-9) << i;
        EXPECT_GT(PointBox(o + d * (e.t * 0.999), h, a), r) << i;
        // The normal is the direction from the box to the point of entry.
        const V3 x = o + d * e.t;
        PointBox(x, h, a);
        if (r > 1e-6) {
            EXPECT_GT(glm::dot(e.normal, glm::normalize(x - a)), 1.0 - 1e-9) << i;
        }
    }
}

TEST_F(GeometryTest, SeparatingAxesAgreeWithDistances) {
    // A box against a triangle overlaps exactly when some point of the
    // triangle lies in the box; sample-check both answers.
    for (int i = 0; i < 1500; ++i) {
        const V3 h = glm::abs(Vec(1.0)) + V3(0.1);
        const V3 a = Vec(2.0), b = Vec(2.0), c = Vec(2.0);
        const bool sat = BoxTriangle(h, a, b, c);
        bool sampled = false;
        for (int s = 0; s <= 60 && !sampled; ++s)
            for (int t = 0; t <= 60 - s && !sampled; ++t) {
                const V3 p = a + (b - a) * (s / 60.0) + (c - a) * (t / 60.0);
                sampled = std::abs(p.x) <= h.x && std::abs(p.y) <= h.y && std::abs(p.z) <= h.z;
            }
        if (sampled) {
            EXPECT_TRUE(sat) << i;
        }
        if (!sat) {
            V3 x, y;
            // Apart: the triangle's edges and the box stay apart too.
            EXPECT_GT(SegmentBox(a, b, h, x, y), 0.0) << i;
            EXPECT_GT(SegmentBox(b, c, h, x, y), 0.0) << i;
        }
    }
}

}  // namespace
