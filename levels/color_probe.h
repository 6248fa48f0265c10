#pragma once
// A marker whose mesh material's colour tints the screen near it.
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace korvane {

class ColorProbe : public engine::Component {
    KV_COMPONENT(ColorProbe, engine::Component)
public:
    float weight = 0;

    // The shared material's colour; opaque black, logged, without one.
    virtual engine::Color GetColor();
    // A new colour on a copy of the material, so that other probes keep theirs.
    virtual void SetColor(const engine::Color& color);
};

}  // namespace korvane
