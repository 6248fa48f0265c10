/*
 * Looks the player's transform up once at start and from then on copies only its height each
 * frame, so X and Z stay where they were; without a player it does nothing.
 */
#include "levels/metal_cast_particles_follow.h"

#include "core/level_control.h"
#include "engine/base/log.h"

namespace korvane {

KV_REGISTER(MetalCastParticlesFollow) {}

void MetalCastParticlesFollow::Start() {
    engine::GameObject* player = LevelControl::player.TryGet();
    KV_WARN_IF(!player, "MetalCastParticlesFollow {}: no player in the level", name());
    playerTransform = player ? player->transform() : nullptr;
}

void MetalCastParticlesFollow::Update() {
    engine::Transform* player = playerTransform.TryGet();
    if (!player) return;
    engine::Vector3 position = transform()->position();
    position.y = player->position().y;
    transform()->SetPosition(position);
}

}  // namespace korvane
