#include "interface/resize_rect.h"

#include <cmath>

#include "core/statics_reset.h"
#include "engine/render/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace korvane {

namespace {
const StaticsReset kStatics{&ResizeRect::ResetStatics, StaticsLife::Run};

// Halves go to the even neighbour, as the layout tool rounds.
float Round(float v) { return std::nearbyint(v); }

engine::Rect Scaled(const engine::RectTransform& t, float height) {
    const engine::Vector3 position = t.transform()->position();
    const float width = Round(static_cast<float>(engine::Screen::width()));
    return {Round(position.x), Round(position.y), width / (Round(ResizeRect::refResX) / Round(t.sizeDelta().x)),
            height};
}
}  // namespace

float ResizeRect::refResX = 1280;
float ResizeRect::refResY = 800;

void ResizeRect::ResetStatics() {
    refResX = 1280;
    refResY = 800;
}

engine::Rect ResizeRect::RectTransformToScreenSpace(const engine::RectTransform& t) {
    const engine::Vector3 scale = t.transform()->lossyScale();
    const engine::Rect local = t.rect();
    const engine::Vector2 size(local.width * scale.x, local.height * scale.y);
    const engine::Vector3 position = t.transform()->position();
    const engine::Vector2 pivot = t.pivot();
    return {position.x - size.x * pivot.x, position.y - size.y * pivot.y, size.x, size.y};
}

engine::Rect ResizeRect::GetRect(const engine::RectTransform& t) {
    const float width = Round(static_cast<float>(engine::Screen::width()));
    return Scaled(t, width / (Round(refResX) / Round(t.sizeDelta().y)));
}

engine::Rect ResizeRect::GetRectStretched(const engine::RectTransform& t) {
    const float height = Round(static_cast<float>(engine::Screen::height()));
    return Scaled(t, height / (Round(refResY) / Round(t.sizeDelta().y)));
}

}  // namespace korvane
