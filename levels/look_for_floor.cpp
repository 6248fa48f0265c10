/*
 * Drops the object once, at start, onto level geometry below it within `kReach`, keeping x and z;
 * with no hit, its height becomes `kNoFloorHeight`.
 */
#include "levels/look_for_floor.h"

#include "engine/physics/physics.h"

namespace korvane {

KV_REGISTER(LookForFloor) {}

void LookForFloor::Start() {
    engine::Vector3 position = transform()->position();
    engine::RaycastHit hit;
    const bool floor = engine::Physics::Raycast(position, engine::Vector3(0, -1, 0), hit, kReach, kLevelMask);
    position.y = floor ? hit.point.y : kNoFloorHeight;
    transform()->SetPosition(position);
}

}  // namespace korvane
