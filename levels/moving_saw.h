#pragma once
// A saw blade that travels back and forth between two markers along the
// world X (or Z) axis while it spins. It kills only through a saw or log
// volume of its own blade.
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace korvane {

class MovingSaw : public engine::Component {
    KV_COMPONENT(MovingSaw, engine::Component)
public:
    engine::Ref<engine::Transform> startPos;
    engine::Ref<engine::Transform> endPos;
    engine::Ref<engine::Transform> saw;
    int moveDir = 1;         // 1 out to endPos, 2 back; anything else holds the blade still
    float moveSpeed = 0.7f;  // legs per second
    float moveProgress = 0;
    bool axisZ = false;

    void Start() override {}
    void Update() override;
    virtual void MoveSaw();
    virtual void MoveSawZ();

private:
    void Travel(int axis);
};

}  // namespace korvane
