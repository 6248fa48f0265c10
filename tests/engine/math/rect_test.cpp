/*
 * Checks the edge rules of 2D rectangles, kept as a corner and a size, and of 3D boxes, kept as a
 * center and half sizes. The two differ on purpose in these tests: a rectangle leaves out its max
 * edges, so neighbours that touch do not overlap, while a box includes its faces, so boxes that
 * touch do intersect.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Rect, ContainsMinInclusiveMaxExclusive) {
    const Rect r{10, 20, 30, 40};  // x 10..40, y 20..60
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},      {{39.999f, 59.999f}, true}, {{40, 30}, false}, {{20, 60}, false},
        {{9.999f, 30}, false}, {{20, 19.999f}, false},     {{25, 40}, true},  {{40, 60}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Contains(r, c.point), c.inside) << c.point.x << ", " << c.point.y;
    // Two rectangles tiling a strip never both claim the shared edge.
    const Rect left{0, 0, 50, 10}, right{50, 0, 50, 10};
    EXPECT_FALSE(Contains(left, {50, 5}));
    EXPECT_TRUE(Contains(right, {50, 5}));
}

TEST(Rect, EdgesAndOverlap) {
    const Rect r = MakeRectMinMax(1, 2, 5, 8);
    // The four arguments are edges, and the size is derived: 5 - 1 = 4 wide and 8 - 2 = 6 high.
    EXPECT_EQ(r, (Rect{1, 2, 4, 6}));
    EXPECT_EQ(XMin(r), 1);
    EXPECT_EQ(XMax(r), 5);
    EXPECT_EQ(YMin(r), 2);
    EXPECT_EQ(YMax(r), 8);
    EXPECT_EQ(Center(r), Vector2(3, 5));
    EXPECT_EQ(Size(r), Vector2(4, 6));
    EXPECT_TRUE(Overlaps(r, Rect{4, 7, 10, 10}));
    EXPECT_FALSE(Overlaps(r, Rect{5, 2, 3, 3}));  // touching edge only
    EXPECT_FALSE(Overlaps(r, Rect{10, 10, 1, 1}));
    EXPECT_TRUE(Overlaps(r, Rect{2, 3, 1, 1}));  // inside
}

TEST(Bounds, MinMaxContainsIntersects) {
    const Bounds b = MakeBoundsMinMax({-1, 0, 2}, {3, 4, 6});
    EXPECT_EQ(b.center, Vector3(1, 2, 4));
    // Extents are half the size: from -1 to 3 is 4 wide, so 2 each way from the center at 1.
    EXPECT_EQ(b.extents, Vector3(2, 2, 2));
    EXPECT_EQ(Min(b), Vector3(-1, 0, 2));
    EXPECT_EQ(Max(b), Vector3(3, 4, 6));
    EXPECT_EQ(Size(b), Vector3(4, 4, 4));
    EXPECT_TRUE(Contains(b, {3, 4, 6}));  // faces are inside
    EXPECT_TRUE(Contains(b, {0, 1, 3}));
    EXPECT_FALSE(Contains(b, {3.01f, 1, 3}));
    EXPECT_TRUE(Intersects(b, MakeBoundsMinMax({3, 4, 6}, {5, 5, 7})));  // touching corner
    // Only x is apart, 3.5 against 3; a gap on one axis is enough.
    EXPECT_FALSE(Intersects(b, MakeBoundsMinMax({3.5f, 0, 2}, {5, 5, 7})));
}

TEST(Bounds, Encapsulate) {
    Bounds b = MakeBoundsMinMax({0, 0, 0}, {1, 1, 1});
    // A side moves only if the point lies beyond it: y = 0.5 is already inside, so y stays 0 to 1.
    Encapsulate(b, Vector3(-2, 0.5f, 3));
    EXPECT_EQ(Min(b), Vector3(-2, 0, 0));
    EXPECT_EQ(Max(b), Vector3(1, 1, 3));
    Encapsulate(b, MakeBoundsMinMax({0, -5, 0}, {4, 0, 0}));
    EXPECT_EQ(Min(b), Vector3(-2, -5, 0));
    EXPECT_EQ(Max(b), Vector3(4, 1, 3));
}

}  // namespace
}  // namespace engine
