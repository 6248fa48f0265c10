#pragma once
// A grass field over the level's terrain: one camera-facing blade per four
// coincident vertices, spread into quads by the grass shader.
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace korvane {

class Grass : public engine::Component {
    KV_COMPONENT(Grass, engine::Component)
public:
    engine::Material* material = nullptr;
    int BladesCount = 0;
    engine::Vector2 size{0.0f};

    void Start() override;
    void Update() override;
    // The field of `blades` blades over the active terrain; none without one.
    virtual engine::Mesh* GenerateField(int blades);
};

}  // namespace korvane
