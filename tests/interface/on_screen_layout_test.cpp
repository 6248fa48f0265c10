// Widgets as screen rectangles for the touch zones.
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "interface/resize_rect.h"
#include "support/engine_fixture.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using korvane::ResizeRect;

class OnScreenLayoutTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 1280 by 800 is the size the scaling test below compares against: other screen sizes are
        // read as ratios to it.
        engine::Screen::SetSize(1280, 800);
        auto* root = Create("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<engine::Canvas>();
        canvas = root->transform();
    }
    // Both anchors lie on the parent's lower left corner, so the position counts from there and
    // the size delta is the widget's full size.
    RectTransform* Widget(engine::Transform* parent, const engine::Vector2& at, const engine::Vector2& size,
                          const engine::Vector2& pivot = {0.5f, 0.5f}) {
        auto* r = Create("Widget", parent)->AddComponent<RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetPivot(pivot);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        return r;
    }
    engine::Transform* canvas = nullptr;
};

TEST_F(OnScreenLayoutTest, AWidgetsRectangleFollowsItsPivotAndEveryScaleAboveIt) {
    // The pivot's share of the size is taken off the position: 640 - 0.5 * 200 = 540 and 400 - 0.5
    // * 100 = 350. With pivot {0, 1} the left edge stays at 640 and y is 400 - 100 = 300, so y is
    // the lower edge counted upwards.
    EXPECT_EQ(ResizeRect::RectTransformToScreenSpace(*Widget(canvas, {640, 400}, {200, 100})),
              (Rect{540, 350, 200, 100}));
    EXPECT_EQ(ResizeRect::RectTransformToScreenSpace(*Widget(canvas, {640, 400}, {200, 100}, {0, 1})),
              (Rect{640, 300, 200, 100}));

    auto* holder = Widget(canvas, {640, 400}, {10, 10});
    // The button's centre coincides with the holder's, so scaling leaves it at 640, 400 and only
    // the size grows to 300 by 150. The corner is then 640 - 150 = 490 and 400 - 75 = 325.
    holder->transform()->SetLocalScale({1.5f, 1.5f, 1});
    auto* button = Widget(holder->transform(), {5, 5}, {200, 100});  // on the holder's own centre
    EXPECT_EQ(ResizeRect::RectTransformToScreenSpace(*button), (Rect{490, 325, 300, 150}));
}

TEST_F(OnScreenLayoutTest, TheReferenceRectanglesScaleTheSizeDeltaByTheScreen) {
    // Both axes grow by 1.5 here, 1920 / 1280 and 1200 / 800, so this size alone would not tell
    // which axis a side follows.
    engine::Screen::SetSize(1920, 1200);
    auto* w = Widget(canvas, {300, 200}, {100, 50});
    const Rect r = ResizeRect::GetRect(*w);
    EXPECT_FLOAT_EQ(r.width, 150);
    EXPECT_FLOAT_EQ(r.height, 75);
    // Now the axes differ: the height falls to half of 800, which makes 50 into 25, while the
    // width keeps its factor of 1.5.
    engine::Screen::SetSize(1920, 400);
    EXPECT_FLOAT_EQ(ResizeRect::GetRectStretched(*w).height, 25);  // 400 / (800 / 50)
    EXPECT_FLOAT_EQ(ResizeRect::GetRectStretched(*w).width, 150);
}

}  // namespace
