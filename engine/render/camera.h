#pragma once
// A camera: a perspective view from its object's pose (scale ignored) into a
// viewport rectangle of the screen. Nothing is drawn; the conversions, the
// frustum and the image handed to the camera's image effects are real.
#include <array>
#include <vector>

#include "engine/math/ray.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {

class Camera : public Component {
    KV_COMPONENT(Camera, Component)

public:
    // The first enabled camera on an active object tagged "MainCamera", in
    // the order they were enabled; none when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float d) { nearClipPlane_ = d; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float d) { farClipPlane_ = d; }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    const Color& backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }

    // Width over height: the viewport's in pixels unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }

    // The viewport in screen fractions (0, 0, 1, 1 is the whole screen) and in pixels.
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Viewport points are (0..1, 0..1, distance along the view); screen points
    // are pixels from the bottom left with the same z.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;

    // The ray from the eye through a screen or viewport point (its z is not
    // used): it starts on the near plane and its direction is unit length.
    // The screen's centre gives the camera's forward.
    Ray ScreenPointToRay(const Vector3& pixel) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    std::array<Plane, 6> frustumPlanes() const;

    // What the camera showed last frame, after its image effects.
    const RenderTexture& lastImage() const { return lastImage_; }
    // Renders now: the background colour through each enabled image effect on
    // this object, in component order. The frame does this for every camera.
    void Render();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float depth_ = 0.0f;
    float aspect_ = 0.0f;  // 0: from the viewport
    Rect rect_{0, 0, 1, 1};
    Color backgroundColor_{0, 0, 0, 1};
    RenderTexture lastImage_;
};

}  // namespace engine
