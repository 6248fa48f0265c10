#pragma once
// What the saws and logs share: who dies on contact, and how a blade spins.
#include "engine/physics/collider.h"
#include "engine/scene/transform.h"

namespace korvane::hazard_rules {

inline constexpr float kBladeSpin = 2000;  // degrees per second

// "Kill" to the player's own collider object or to a living bot's root;
// dead bodies, hit boxes and everything else pass unharmed.
void KillOnContact(engine::Collider* other);
// Turns the blade about its own up direction by `speed` x the frame time.
void SpinBlade(engine::Transform* blade, float speed);

}  // namespace korvane::hazard_rules
