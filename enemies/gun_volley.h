#pragma once
// The hitscan volley that bot guns share: the spread of a shot (one ray, or
// the shotgun's fan of seven) and the rays themselves, each one sending
// "GetDamage" to the collider it strikes unless that is level geometry.
#include <span>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/transform.h"

namespace korvane::volley {

// Fills `directions` for one shot of `shooter` in world space: entry 0 is the
// forward ray, spread by up to `disaccuracy` on either axis; a list of seven
// also gets the six side rays of the fan, at a whole-number reach drawn from
// [shootRadius - 3, shootRadius + 3), which is returned (0 for a single ray).
// The draws are always made in this order.
int Aim(engine::Transform& shooter, float disaccuracy, int shootRadius, std::vector<engine::Vector3>& directions);

struct Shot {
    engine::Vector3 origin{0.0f};
    engine::Vector3 aim{0.0f};  // added to each entry, not normalised
    float reach = 0;
    int mask = 0;
    engine::Transform* source = nullptr;  // the attacker in the hit record
    float push = 0;
    float damage = 0;
};

// Casts one ray per entry; a ray that stops on layer 9 does no harm.
void Fire(const Shot& shot, std::span<const engine::Vector3> directions);

}  // namespace korvane::volley
