#pragma once
// A cursor picture moved by the movement axes: up to 10 pixels a frame on
// each axis, not kept on the screen.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace korvane {

class JoystickCursor : public engine::Component {
    KV_COMPONENT(JoystickCursor, engine::Component)
public:
    static constexpr float kPixelsPerFrame = 10;

    engine::Ref<engine::Image> curImage;

    void Update() override;
};

}  // namespace korvane
