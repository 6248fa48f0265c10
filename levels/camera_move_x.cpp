/*
 * Moves its object by the frame's delta time, so the drift does not depend on the frame rate.
 */
#include "levels/camera_move_x.h"

#include "engine/base/time.h"

namespace korvane {

KV_REGISTER(cameraMoveX) {}

void cameraMoveX::Update() {
    transform()->Translate(engine::Vector3(engine::Time::deltaTime(), 0, 0), engine::Space::World);
}

}  // namespace korvane
