#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/render/image_effect.h"
#include "engine/render/screen.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/guard.h"
#include "engine/scene/scene.h"

namespace engine {

// "rect" is the viewport in screen fractions [x, y, width, height].
KV_REGISTER(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView_)
        .Field("nearClipPlane", &Camera::nearClipPlane_)
        .Field("farClipPlane", &Camera::farClipPlane_)
        .Field("depth", &Camera::depth_)
        .Field("rect", &Camera::rect_)
        .Field("backgroundColor", &Camera::backgroundColor_);
}

namespace {

// View space: x right, y up, z along the view, from the camera's position and
// rotation only (its scale does not stretch the view).
Vector3 ToView(const Camera& c, const Vector3& world) {
    return Inverse(c.transform()->rotation()) * (world - c.transform()->position());
}

Vector3 FromView(const Camera& c, const Vector3& view) {
    return c.transform()->position() + c.transform()->rotation() * view;
}

float TanHalfFov(const Camera& c) { return std::tan(c.fieldOfView() * 0.5f * Mathf::kDeg2Rad); }

// Enabled cameras on active objects: OnEnable and OnDisable follow both flags.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cams;
    return cams;
}

}  // namespace

Camera* Camera::main() {
    for (Camera* c : EnabledCameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return EnabledCameras(); }

void Camera::OnEnable() {
    auto& cams = EnabledCameras();
    if (std::find(cams.begin(), cams.end(), this) == cams.end()) cams.push_back(this);
}

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }
void Camera::OnDestroy() { std::erase(EnabledCameras(), this); }

float Camera::aspect() const {
    if (aspect_ > 0.0f) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Rect Camera::pixelRect() const {
    // Viewport fractions outside the screen are cut at its edges.
    const float x0 = std::clamp(rect_.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect_.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect_.x + rect_.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect_.y + rect_.height, 0.0f, 1.0f);
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 v = ToView(*this, world);
    // A point in the camera's own plane has no projection; a hair in front stands in.
    const float z = std::abs(v.z) < 1e-7f ? 1e-7f : v.z;
    const float t = TanHalfFov(*this);
    return {0.5f + 0.5f * v.x / (z * t * aspect()), 0.5f + 0.5f * v.y / (z * t), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float t = TanHalfFov(*this);
    const float z = viewport.z;
    const Vector3 view((viewport.x * 2.0f - 1.0f) * z * t * aspect(), (viewport.y * 2.0f - 1.0f) * z * t, z);
    return FromView(*this, view);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    return {r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 eye = transform()->position();
    // With the near plane at the eye the direction comes from a point further out.
    const Vector3 through = ViewportToWorldPoint({viewport.x, viewport.y, 1.0f});
    const Vector3 d = through - eye;
    const float len = glm::length(d);
    Ray ray;
    ray.direction = len > 0.0f && std::isfinite(len) ? d / len : transform()->rotation() * Vector3(0, 0, 1);
    const float cosine = glm::dot(ray.direction, transform()->rotation() * Vector3(0, 0, 1));
    ray.origin = eye + ray.direction * (cosine > 0.0f ? nearClipPlane_ / cosine : 0.0f);
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& pixel) const { return ViewportPointToRay(ScreenToViewportPoint(pixel)); }

std::array<Plane, 6> Camera::frustumPlanes() const {
    const float th = TanHalfFov(*this);
    const float tw = th * aspect();
    // Inward normals in view space; the side planes pass through the eye.
    const Vector3 viewNormals[6] = {
        {1.0f, 0.0f, tw}, {-1.0f, 0.0f, tw}, {0.0f, 1.0f, th}, {0.0f, -1.0f, th}, {0, 0, 1}, {0, 0, -1},
    };
    const float viewDistances[6] = {0, 0, 0, 0, -nearClipPlane_, farClipPlane_};
    const Quaternion rot = transform()->rotation();
    const Vector3 eye = transform()->position();
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(viewNormals[i]);
        const Vector3 n = rot * (viewNormals[i] / len);
        planes[static_cast<size_t>(i)] = {n, viewDistances[i] / len - glm::dot(n, eye)};
    }
    return planes;
}

void Camera::Render() {
    RenderTexture image(pixelWidth(), pixelHeight(), backgroundColor_);
    // Effects may add components or destroy themselves while they run.
    std::vector<Ref<ImageEffect>> effects;
    for (auto* e : gameObject()->GetComponents<ImageEffect>()) effects.emplace_back(e);
    for (const auto& ref : effects) {
        ImageEffect* effect = ref.get();
        if (!effect || !effect->enabled()) continue;
        RenderTexture out(image.width(), image.height());
        // A failed effect is left out of the picture.
        if (Guarded(effect, Where{"OnRenderImage"}, [&] { effect->OnRenderImage(image, out); })) image = std::move(out);
    }
    lastImage_ = std::move(image);
}

}  // namespace engine
