/*
 * Checks where rectangles land when anchors, pivots, scales and offsets combine, with the origin
 * at the screen's lower left and y going up. The fixture builds a canvas and hangs widgets from
 * it; a test then changes the screen, the canvas or a transform and reads back world rectangles,
 * positions or anchored positions. ScreenRectOf works out a rectangle a second way, so that both
 * results can be held against the same numbers. Tests that set no size rest on a 1280 x 800
 * screen.
 */
#include <fstream>

#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// The on-screen controls' conversion of a widget into a touch rectangle:
// size x world scale, placed by world position and pivot.
Rect ScreenRectOf(const RectTransform* t) {
    const Vector3 scale = t->transform()->lossyScale();
    const Vector2 size(t->rect().width * scale.x, t->rect().height * scale.y);
    const Vector3 pos = t->transform()->position();
    // The position is the pivot's place, so the lower left lies pivot x size before it: 300 x 150
    // about a centre pivot at (640, 400) gives 640 - 150 = 490 and 400 - 75 = 325.
    return {pos.x - size.x * t->pivot().x, pos.y - size.y * t->pivot().y, size.x, size.y};
}

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

class RectTransformTest : public kvtest::EngineTest {
protected:
    GameObject* MakeCanvas() {
        GameObject* go = Create("GuiCanvas");
        go->AddComponent<RectTransform>();
        canvas = go->AddComponent<Canvas>();
        return go;
    }
    RectTransform* Widget(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos,
                          Vector2 size) {
        auto* rt = Create(name, parent)->AddComponent<RectTransform>();
        // Equal anchors make a single point of the parent, so the size delta is the widget's whole
        // size and the anchored position runs from that point to the pivot.
        rt->SetAnchorMin(anchor);
        rt->SetAnchorMax(anchor);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    Canvas* canvas = nullptr;
};

TEST_F(RectTransformTest, ScreenCanvasCoversTheScreenInPixels) {
    Screen::SetSize(1280, 800);
    GameObject* go = MakeCanvas();
    auto* rt = go->GetComponent<RectTransform>();
    // rect() is measured from the pivot, here the centre, hence -1280 / 2 and -800 / 2.
    ExpectRect(rt->rect(), {-640, -400, 1280, 800});
    EXPECT_EQ(go->transform()->position(), Vector3(640, 400, 0));
    ExpectRect(rt->worldRect(), {0, 0, 1280, 800});
}

TEST_F(RectTransformTest, WidgetScreenRectangleWithPivotAndScale) {
    GameObject* c = MakeCanvas();
    // Pivot at the centre, at screen position (640, 400), 200 x 100.
    auto* centred = Widget("Aim", c->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    ExpectRect(ScreenRectOf(centred), {540, 350, 200, 100});
    ExpectRect(centred->worldRect(), {540, 350, 200, 100});

    // A holder scaled by 1.5 makes it 1.5 times as large about the same pivot point.
    auto* holder = Widget("Holder", c->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    holder->transform()->SetLocalScale({1.5f, 1.5f, 1.0f});
    auto* scaled = Widget("Aim", holder->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    ExpectRect(ScreenRectOf(scaled), {490, 325, 300, 150});
    ExpectRect(scaled->worldRect(), {490, 325, 300, 150});

    // A corner pivot: the rectangle hangs from its top-left corner.
    auto* corner = Widget("Menu", c->transform(), {0, 1}, {0, 1}, {20, -30}, {120, 60});
    // The anchor is the canvas's top-left corner, (0, 800): 800 - 30 puts the pivot at y 770, and
    // the height of 60 reaches down to 710.
    EXPECT_EQ(corner->transform()->position(), Vector3(20, 770, 0));
    ExpectRect(ScreenRectOf(corner), {20, 710, 120, 60});
    const auto corners = corner->GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(20, 710, 0));   // bottom left
    EXPECT_EQ(corners[1], Vector3(20, 770, 0));   // top left
    EXPECT_EQ(corners[2], Vector3(140, 770, 0));  // top right
    EXPECT_EQ(corners[3], Vector3(140, 710, 0));  // bottom right
}

TEST_F(RectTransformTest, StretchedWidgetFollowsItsParentAndOffsets) {
    GameObject* c = MakeCanvas();
    auto* panel = Create("Panel", c->transform())->AddComponent<RectTransform>();
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({1, 1});
    // With the anchors at opposite corners the delta is added to the parent's size: 1280 - 40 =
    // 1240 and 800 - 20 = 780, shared equally between the two sides by the centre pivot.
    panel->SetSizeDelta({-40, -20});
    ExpectRect(panel->worldRect(), {20, 10, 1240, 780});
    EXPECT_EQ(panel->offsetMin(), Vector2(20, 10));
    EXPECT_EQ(panel->offsetMax(), Vector2(-20, -10));

    // An offset moves its own corner; the opposite one stays at (1260, 790), so the width becomes
    // 1260 - 100 = 1160 and the height 790 - 50 = 740.
    panel->SetOffsetMin({100, 50});
    ExpectRect(panel->worldRect(), {100, 50, 1160, 740});
    EXPECT_EQ(panel->offsetMax(), Vector2(-20, -10));
    panel->SetOffsetMax({0, 0});
    ExpectRect(panel->worldRect(), {100, 50, 1180, 750});
}

TEST_F(RectTransformTest, ScreenChangeKeepsAnchoredPlaces) {
    GameObject* c = MakeCanvas();
    auto* topRight = Widget("Pause", c->transform(), {1, 1}, {1, 1}, {-10, -10}, {80, 80});
    auto* child = Widget("Icon", topRight->transform(), {0, 0}, {0, 0}, {5, 5}, {10, 10});
    ExpectRect(topRight->worldRect(), {1190, 710, 80, 80});
    Screen::SetResolution(1920, 1080, true);
    Frames(1);
    // The gap of 10 to the top-right corner is kept: 1920 - 10 - 80 = 1830 and 1080 - 10 - 80 =
    // 990. The child moves along with its parent.
    ExpectRect(topRight->worldRect(), {1830, 990, 80, 80});
    ExpectRect(child->worldRect(), {1835, 995, 10, 10});
    EXPECT_EQ(topRight->anchoredPosition(), Vector2(-10, -10));
}

TEST_F(RectTransformTest, ReferenceResolutionScalesTheCanvas) {
    Screen::SetSize(1920, 1200);
    GameObject* c = MakeCanvas();
    canvas->SetReferenceResolution({1280, 800});
    EXPECT_NEAR(canvas->scaleFactor(), 1.5f, 1e-5f);
    ExpectRect(c->GetComponent<RectTransform>()->rect(), {-640, -400, 1280, 800});
    auto* button = Widget("Action", c->transform(), {1, 0}, {1, 0}, {-20, 20}, {100, 100});
    // Designed at 1280 x 800: 20 units from the corner are 30 pixels here.
    ExpectRect(ScreenRectOf(button), {1920 - 30 - 150, 30, 150, 150});
    // Blended half way between width and height ratios (1.5 and 1.35).
    Screen::SetSize(1920, 1080);
    canvas->SetReferenceResolution({1280, 800}, 0.5f);
    // The blend is a geometric mean, about 1.4230; the plain average, 1.425, would fall outside
    // the tolerance.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(1.5f * 1.35f), 1e-4f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheWidget) {
    GameObject* c = MakeCanvas();
    auto* cursor = Widget("Cursor", c->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {16, 16});
    cursor->transform()->SetPosition(cursor->transform()->position() + Vector3(10, -10, 0));
    EXPECT_EQ(cursor->anchoredPosition(), Vector2(10, -10));
    // Resizing works about the pivot, so the position written above must stay.
    cursor->SetSizeDelta({32, 32});
    EXPECT_EQ(cursor->transform()->position(), Vector3(650, 390, 0));
}

TEST_F(RectTransformTest, SceneLayoutIsPlacedBeforeCreationSteps) {
    auto dir = kvtest::MakeTempDir("rect");
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the load reads it.
    std::ofstream(dir / "Hud.scene.json") << R"({ "objects": [
      { "name": "_global", "position": [5, 5, 0], "children": [
        { "name": "GuiCanvas", "components": [ { "type": "RectTransform" },
            { "type": "Canvas", "fields": { "referenceResolution": [1280, 800] } } ],
          "children": [
            { "name": "GuiHolder", "active": false, "scale": [2, 2, 1], "components": [ { "type": "RectTransform",
                "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                            "anchoredPosition": [100, 50], "sizeDelta": [200, 100] } } ],
              "children": [
                { "name": "Walk", "components": [ { "type": "RectTransform",
                    "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } } ] } ] } ] } ] } ] })";
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "Hud.scene.json"));
    GameObject* walk = GameObject::Find("/_global/GuiCanvas/GuiHolder/Walk");
    ASSERT_NE(walk, nullptr);
    // Inactive, never created, still laid out; the canvas ignores its parent's offset.
    ExpectRect(ScreenRectOf(walk->GetComponent<RectTransform>()), {100, 50, 400, 200});
}

TEST_F(RectTransformTest, RectangleWithoutParentRectangleKeepsItsPosition) {
    GameObject* go = Create("World");
    go->transform()->SetPosition({3, 4, 5});
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta({2, 2});
    EXPECT_EQ(go->transform()->position(), Vector3(3, 4, 5));
    // With no parent rectangle to anchor to, the anchored position is simply the x and y of the
    // position.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(3, 4));
}

}  // namespace
