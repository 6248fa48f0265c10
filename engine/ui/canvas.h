#pragma once
// The root of a widget tree. A screen-space canvas at the top of its tree
// covers the screen: its rectangle is the screen size divided by its scale,
// its centre sits at the screen's centre and its world scale is the scale,
// so that one world unit below it is one pixel. It lays itself out again
// when the screen size changes.
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
    KV_COMPONENT(Canvas, Component)

public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // With a reference resolution the scale follows the screen: width and
    // height ratios blended (in log space) by matchWidthOrHeight, 0 width to 1
    // height. Without one it is scaleFactor.
    float scaleFactor() const;
    void SetScaleFactor(float s);
    const Vector2& referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& r, float matchWidthOrHeight = 0.0f);

    // Among screen canvases, a higher order is drawn (and touched) on top; of
    // equal orders the later in the scene is. Nested canvases keep their
    // place in their parent's tree.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // No canvas above it: it decides its own place.
    bool isRootCanvas() const;
    // A root canvas in a screen-space mode.
    bool coversScreen() const;
    RectTransform* rectTransform() const;

    // Lays out every screen canvas whose screen or scale changed.
    static void ForceUpdateCanvases();
    void EnsureLayout();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyScreenLayout();

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{0.0f, 0.0f};
    float matchWidthOrHeight_ = 0.0f;
    int sortingOrder_ = 0;

    uint64_t appliedScreen_ = 0;
    float appliedScale_ = 0.0f;
};

}  // namespace engine
