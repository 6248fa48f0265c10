/*
 * Works out rectangles from anchors, pivot and size, and keeps the transform in step with them.
 * Until a rectangle is placed, anchoredPosition_ is the source; afterwards the transform's local
 * position is, and the field is refreshed from it. EnsurePlaced does that first placement on
 * demand, parents first. Changes to anchors, pivot or size go through ChangeLayout, which saves
 * the anchored positions below, applies the change and places those rectangles again.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"

namespace engine {

KV_REGISTER(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_);
}

namespace {

Vector2 LerpV(const Vector2& a, const Vector2& b, const Vector2& t) { return a + (b - a) * t; }

void CollectRects(const Transform* t, std::vector<std::pair<const RectTransform*, Vector2>>& out) {
    for (const Transform* child : t->children()) {
        const auto* rt = child->GetComponent<RectTransform>();
        // Below an object without a rectangle the layout starts afresh.
        if (!rt) continue;
        // Reading the position also places the child if needed, while the old layout still holds.
        out.emplace_back(rt, rt->anchoredPosition());
        CollectRects(child, out);
    }
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform()->parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRectangle() const {
    const RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

Vector2 RectTransform::anchorReference() const {
    const Rect p = parentRectangle();
    // With a parent 200 wide starting at x = -100, anchors 0 and 1 and a pivot of 0.25 give -100 +
    // 200 * 0.25 = -50.
    return Vector2(p.x, p.y) + Vector2(p.width, p.height) * LerpV(anchorMin_, anchorMax_, pivot_);
}

Rect RectTransform::rect() const {
    // The screen may have changed since the last layout, so a covering canvas is brought up to
    // date before its size is read.
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->coversScreen()) canvas->EnsureLayout();
    const Rect p = parentRectangle();
    // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give 180; equal anchors leave
    // just sizeDelta. The origin is the pivot, so at pivot 0.5 x runs from -90 to 90.
    const Vector2 size = (anchorMax_ - anchorMin_) * Vector2(p.width, p.height) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::EnsurePlaced() const {
    if (placed_) return;
    if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->coversScreen()) {
        canvas->EnsureLayout();
        placed_ = true;
        return;
    }
    if (const RectTransform* p = parentRect()) {
        p->EnsurePlaced();
        Place(anchoredPosition_);
        return;
    }
    // A rectangle without a parent rectangle keeps the place its object was given.
    anchoredPosition_ = Vector2(transform()->localPosition());
    placed_ = true;
}

void RectTransform::Place(const Vector2& anchored) const {
    placed_ = true;
    anchoredPosition_ = anchored;
    const Vector2 ref = anchorReference();
    Vector3 local = transform()->localPosition();
    // Layout decides x and y; z keeps the depth the object already has.
    const Vector3 wanted(ref.x + anchored.x, ref.y + anchored.y, local.z);
    if (wanted != local) transform()->SetLocalPosition(wanted);
}

Vector2 RectTransform::anchoredPosition() const {
    EnsurePlaced();
    // Derived from the transform each time, so a move made directly on the transform is seen here.
    anchoredPosition_ = Vector2(transform()->localPosition()) - anchorReference();
    return anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_); }

void RectTransform::ChangeLayout(const std::function<void()>& change, bool placeSelf) {
    // Positions must be read before change() runs, because the same transform measured from moved
    // anchors would give other numbers.
    EnsurePlaced();
    std::vector<std::pair<const RectTransform*, Vector2>> saved;
    CollectRects(transform(), saved);
    const Vector2 self = anchoredPosition();
    change();
    // Without a parent rectangle the anchor reference is zero whatever the anchors are, so the
    // object can stay where it is.
    if (placeSelf && parentRect()) Place(self);
    // Parents come before their children, so each child is placed in its parent's final rectangle.
    for (const auto& [rt, anchored] : saved) rt->Place(anchored);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    ChangeLayout([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    ChangeLayout([&] { anchorMax_ = v; });
}
void RectTransform::SetPivot(const Vector2& v) {
    ChangeLayout([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    ChangeLayout([&] { sizeDelta_ = v; });
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    // Moving alters neither size nor pivot, so the rectangles below need no new placement.
    EnsurePlaced();
    Place(v);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    // Moves the lower edge and keeps the upper one. From position 10, size 40 and pivot 0.25, an
    // offset of 8 gives size 32 and position 16, so the upper offset stays 40. The position is
    // worked out first, since ChangeLayout alters the size it depends on.
    const Vector2 shift = v - offsetMin();
    const Vector2 anchored = anchoredPosition() + shift * (Vector2(1.0f) - pivot_);
    ChangeLayout([&] { sizeDelta_ -= shift; });
    Place(anchored);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 shift = v - offsetMax();
    // The mirror case: the pivot's share of the shift keeps the lower edge still.
    const Vector2 anchored = anchoredPosition() + shift * pivot_;
    ChangeLayout([&] { sizeDelta_ += shift; });
    Place(anchored);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    // Starts at the lowest x and y, then goes up in y, across in x and back down.
    return {Vector3(r.x, r.y, 0.0f), Vector3(r.x, r.y + r.height, 0.0f), Vector3(r.x + r.width, r.y + r.height, 0.0f),
            Vector3(r.x + r.width, r.y, 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    EnsurePlaced();
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = transform()->TransformPoint(c);
    return corners;
}

Rect RectTransform::worldRect() const {
    const auto c = GetWorldCorners();
    // Takes the bounds of all four corners because rotation can make any of them the extreme; a
    // 10x10 square turned by 45 degrees gives a box about 14.1 wide.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
