#pragma once
// A light: switched by its enabled flag; colour, intensity and range are state.
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

enum class LightType { Spot, Directional, Point };

class Light : public Component {
    KV_COMPONENT(Light, Component)

public:
    LightType type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    float range() const { return range_; }
    void SetRange(float r) { range_ = r; }

private:
    LightType type_ = LightType::Point;
    Color color_{1, 1, 1, 1};
    float intensity_ = 1.0f;
    float range_ = 10.0f;
};

}  // namespace engine
