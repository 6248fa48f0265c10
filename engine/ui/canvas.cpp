/*
 * Fits root screen-space canvases to the screen. Waking or enabling a canvas, or changing its
 * mode, scale or reference resolution, leads to EnsureLayout, which compares the screen version
 * and scale with those last applied and runs ApplyScreenLayout when either differs. The shared
 * list of enabled canvases lets ForceUpdateCanvases repeat that check on each of them.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/screen.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

KV_ENUM_NAMES(engine::RenderMode, {engine::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
              {engine::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
              {engine::RenderMode::WorldSpace, "WorldSpace"})

namespace engine {
namespace {

std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> v;
    return v;
}

}  // namespace

// "referenceResolution" [0, 0] keeps a constant pixel size (scaleFactor);
// the game's layouts use [1280, 800].
KV_REGISTER(Canvas) {
    t.Field("renderMode", &Canvas::renderMode_)
        .Field("scaleFactor", &Canvas::scaleFactor_)
        .Field("referenceResolution", &Canvas::referenceResolution_)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_)
        .Field("sortingOrder", &Canvas::sortingOrder_);
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    // A mode change alters neither value that EnsureLayout compares, so the applied screen version
    // is dropped here.
    appliedScreen_ = 0;
    EnsureLayout();
}

float Canvas::scaleFactor() const {
    if (referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f) {
        // For a 2560x800 screen and reference 1280x800, w is 1 and h is 0: a match of 0 gives
        // scale 2, 1 gives scale 1, and 0.5 gives about 1.41.
        const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
        const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
        return std::exp2(w + (h - w) * matchWidthOrHeight_);
    }
    // A scale of zero or less reads as 1, since ApplyScreenLayout divides by the result.
    return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
}

void Canvas::SetScaleFactor(float s) {
    scaleFactor_ = s;
    EnsureLayout();
}

void Canvas::SetReferenceResolution(const Vector2& r, float matchWidthOrHeight) {
    referenceResolution_ = r;
    matchWidthOrHeight_ = matchWidthOrHeight;
    EnsureLayout();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* p = transform()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

bool Canvas::coversScreen() const { return renderMode_ != RenderMode::WorldSpace && isRootCanvas(); }

RectTransform* Canvas::rectTransform() const {
    if (auto* rt = GetComponent<RectTransform>()) return rt;
    // Adds the missing rectangle on first request, so even this const getter can change the
    // object.
    return gameObject()->AddComponent<RectTransform>();
}

void Canvas::Awake() { EnsureLayout(); }

void Canvas::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
    EnsureLayout();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }
void Canvas::OnDestroy() { std::erase(Enabled(), this); }

void Canvas::EnsureLayout() {
    if (!coversScreen()) return;
    const float scale = scaleFactor();
    if (appliedScreen_ == Screen::version() && appliedScale_ == scale) return;
    // Marked first: laying out the children asks this canvas for its rectangle.
    appliedScreen_ = Screen::version();
    // ApplyScreenLayout reads its scale from this field, so it is stored before the call.
    appliedScale_ = scale;
    ApplyScreenLayout();
}

void Canvas::ApplyScreenLayout() {
    RectTransform* rt = rectTransform();
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    const float s = appliedScale_;
    // A 2560x1600 screen at scale 2 gives a 1280x800 rectangle. The false argument leaves the
    // canvas's own position to the lines below, while the rectangles under it are still placed
    // again.
    rt->ChangeLayout(
        [&] {
            rt->anchorMin_ = rt->anchorMax_ = Vector2(0.0f);
            rt->pivot_ = Vector2(0.5f);
            rt->sizeDelta_ = Vector2(w / s, h / s);
        },
        false);
    Transform* t = transform();
    t->SetPosition({w * 0.5f, h * 0.5f, 0.0f});
    t->SetRotation(kIdentity);
    const Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3(1.0f);
    // Cancels the parent's scale on each axis: scale 2 under a parent scaled by 4 gives a local
    // 0.5. A zero parent axis cannot be divided by and takes the scale itself.
    auto part = [s](float p) { return p != 0.0f ? s / p : s; };
    t->SetLocalScale({part(parentScale.x), part(parentScale.y), part(parentScale.z)});
    rt->placed_ = true;
    rt->anchoredPosition_ = Vector2(t->localPosition());
}

void Canvas::ForceUpdateCanvases() {
    // Laying out never enables or disables a canvas, so the list holds still.
    for (Canvas* c : Enabled()) c->EnsureLayout();
}

}  // namespace engine
