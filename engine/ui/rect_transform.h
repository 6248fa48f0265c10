#pragma once
// The layout of a widget: a rectangle placed in its parent's rectangle by
// anchors (fractions of the parent), a pivot (the point of the rectangle that
// sits at the object's position), a size delta (size beyond the anchors'
// span) and an anchored position (the pivot's offset from its anchor point).
// It sits beside the object's Transform and keeps it placed: the Transform's
// local x and y are the pivot's position in the parent's rectangle, so world
// positions, world scale and corners come from the Transform as usual. On a
// screen-space canvas world units are pixels from the bottom left, the units
// of touch positions.
//
// Scene data lays widgets out with these fields; the object's own "position"
// keeps only its z (a rectangle whose parent has none keeps its whole
// position). Moving the Transform moves the widget: the anchored position is
// read back from it.
#include <array>
#include <functional>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class RectTransform : public Component {
    KV_COMPONENT(RectTransform, Component)

public:
    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    // Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    // Children keep their own anchored positions when this rectangle changes.
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);

    // The rectangle in this object's own space: its minimum corner is
    // -pivot x size.
    Rect rect() const;
    // Bottom left, top left, top right, bottom right; in world space and in
    // this object's own space.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // The smallest screen-aligned rectangle holding the world corners (on a
    // screen-space canvas, the widget's area in pixels).
    Rect worldRect() const;

    // Places the Transform from the layout, if that has not happened yet
    // (scene loads do it for every widget before the creation steps).
    void EnsurePlaced() const;

    void Awake() override { EnsurePlaced(); }

private:
    friend class Canvas;

    RectTransform* parentRect() const;
    Rect parentRectangle() const;
    Vector2 anchorReference() const;
    void Place(const Vector2& anchored) const;
    void ChangeLayout(const std::function<void()>& change, bool placeSelf = true);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    // The designer's value until placed; afterwards the last one read or written.
    mutable Vector2 anchoredPosition_{0.0f, 0.0f};
    mutable bool placed_ = false;
};

}  // namespace engine
