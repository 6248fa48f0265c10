/*
 * Registers the obstacle's shape fields with the field codec and ties the component to the
 * navigation system: enabling hands over its own pointer, disabling hands in the same pointer for
 * removal. No cutting is done here.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include "engine/nav/navigation_system.h"
#include "engine/scene/field_codec.h"

KV_ENUM_NAMES(engine::NavMeshObstacleShape, {engine::NavMeshObstacleShape::Capsule, "Capsule"},
              {engine::NavMeshObstacleShape::Box, "Box"})

namespace engine {

// The shape fields are read when the obstacle is enabled or moves.
KV_REGISTER(NavMeshObstacle) {
    t.Field("shape", &NavMeshObstacle::shape)
        .Field("center", &NavMeshObstacle::center)
        .Field("size", &NavMeshObstacle::size)
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height);
}

void NavMeshObstacle::OnEnable() { NavigationSystem::Get().AddObstacle(this); }

void NavMeshObstacle::OnDisable() { NavigationSystem::Get().RemoveObstacle(this); }

}  // namespace engine
