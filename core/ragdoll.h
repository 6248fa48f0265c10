#pragma once
// A body's rigid-body parts, every active object of its hierarchy with one:
// alive they follow the animation (kinematic, no gravity, trigger colliders),
// as a ragdoll they fall (simulated, gravity, solid colliders).
#include <optional>

#include "engine/scene/game_object.h"

namespace korvane {

// `partLayer`, when given, goes to every object that carries a part.
void SetRagdoll(engine::GameObject* root, bool ragdoll, std::optional<int> partLayer = std::nullopt);

}  // namespace korvane
