/*
 * Works out the directions of a shot's rays and casts them. The caller sizes the list beforehand,
 * and that size tells Aim whether to write a single ray or the whole fan; Fire then adds the
 * shot's aim to each entry and casts it. The two share no state, so the caller carries the list
 * from one to the other.
 */
#include "enemies/gun_volley.h"

#include "core/damage_params.h"
#include "engine/base/random.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "player/player_messages.h"

namespace korvane::volley {

namespace {
constexpr int kLevelGeometryLayer = 9;
constexpr std::size_t kFanRays = 6;
}  // namespace

int Aim(engine::Transform& shooter, float disaccuracy, int shootRadius, std::vector<engine::Vector3>& directions) {
    if (directions.empty()) return 0;
    const float d = disaccuracy;
    const float spreadX = engine::Random::Range(-d, d);
    const float spreadY = engine::Random::Range(-d, d);
    // With a forward part of 1, a disaccuracy of 0.1 tilts the ray by up to about 5.7 degrees on
    // each axis.
    directions[0] = shooter.TransformDirection({spreadX, spreadY, 1});
    if (directions.size() < 2) return 0;
    const int reach = engine::Random::Range(shootRadius - 3, shootRadius + 3);
    const auto r = static_cast<float>(reach);
    // Every side ray is drawn, also for a short table, so the draws stay in step.
    for (std::size_t i = 1; i <= kFanRays; ++i) {
        engine::Vector3 local{0.0f};
        // The sideways parts stay small while the forward part is the reach, so a longer reach
        // narrows the fan: an offset of 0.4 is about 4.6 degrees at reach 5 and 2.3 at reach 10.
        switch (i) {
            case 1: local = {0, engine::Random::Range(d, 1.0f), r}; break;
            case 2: local = {0, engine::Random::Range(-d, -1.0f), r}; break;
            case 3: local = {engine::Random::Range(d, 1.0f), 0.4f, r}; break;
            case 4: local = {engine::Random::Range(d, 1.0f), -0.4f, r}; break;
            case 5: local = {engine::Random::Range(-d, -1.0f), 0.4f, r}; break;
            default: local = {engine::Random::Range(-d, -1.0f), -0.4f, r}; break;
        }
        if (i < directions.size()) directions[i] = shooter.TransformDirection(local);
    }
    return reach;
}

void Fire(const Shot& shot, std::span<const engine::Vector3> directions) {
    for (const engine::Vector3& entry : directions) {
        const engine::Vector3 ray = shot.aim + entry;
        if (engine::SqrMagnitude(ray) == 0) continue;  // no way to point it
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(shot.origin, ray, hit, shot.reach, shot.mask)) continue;
        engine::Collider* target = hit.collider.TryGet();
        if (target == nullptr || target->gameObject()->layer() == kLevelGeometryLayer) continue;
        // Each ray carries the full damage, so a fan that lands all seven rays on one collider
        // sends it seven times.
        target->gameObject()->SendMessage(kGetDamage, DamageParams(shot.source, hit.point, shot.push, shot.damage),
                                          engine::SendMessageOptions::DontRequireReceiver);
    }
}

}  // namespace korvane::volley
