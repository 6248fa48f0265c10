#pragma once
// A movable obstacle: while enabled and active it cuts its shape (grown by the
// agent radius) out of the navigation mesh, so paths and agents go around it.
// The cut is made at the navigation step of the frame in which it was enabled,
// disabled or moved by more than a tenth of a metre.
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

enum class NavMeshObstacleShape { Capsule, Box };

class NavMeshObstacle : public Component {
    KV_COMPONENT(NavMeshObstacle, Component)

public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center{0.0f};  // in the object's frame
    Vector3 size{1.0f};    // box
    float radius = 0.5f;   // capsule, upright
    float height = 2.0f;   // capsule

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
