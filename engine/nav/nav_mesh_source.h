#pragma once
// Scene components that feed the navigation mesh when it is built: static
// walkable boxes, and the area their geometry gets.
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

// A box of static geometry, in its object's frame (position, rotation, scale).
// Read when the mesh is built; moving it later changes nothing until a rebuild.
class NavMeshSource : public Component {
    KV_COMPONENT(NavMeshSource, Component)

public:
    Vector3 center{0.0f};
    Vector3 size{1.0f};
};

// Gives the geometry of its object and of every object below it an area
// (0..15; see nav_mesh.h). The nearest modifier up the hierarchy wins.
class NavMeshModifier : public Component {
    KV_COMPONENT(NavMeshModifier, Component)

public:
    int area = 0;
};

}  // namespace engine
