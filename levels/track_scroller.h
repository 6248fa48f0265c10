#pragma once
// A scrolling belt or chain: moves its material's texture offset along the
// track while it scrolls, and publishes its speed to every conveyor volume.
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace korvane {

class TrackScroller : public engine::Component {
    KV_COMPONENT(TrackScroller, engine::Component)
public:
    engine::Material* trackMat = nullptr;  // its shader's float "_Offset" runs along the track
    float currentPos = 0;
    float speed = 1;  // offset units per second
    bool scroll = false;
    // The speed of the scroller that scrolled last; kept across levels.
    static float currentSpeed;

    virtual void StartScroll();
    virtual void StopScroll();
    void Update() override;

    static void ResetStatics();
};

}  // namespace korvane
