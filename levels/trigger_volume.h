#pragma once
// What the level's trigger volumes share: who counts as the player, and
// using a volume up.
#include "core/enemy_spawner.h"
#include "core/level_utils.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace korvane::trigger_volume {

inline constexpr int kPlayerLayer = 8;

// The player's body: the entering collider's own object is on the player's layer.
inline bool IsPlayer(const engine::Collider* other) {
    return other != nullptr && other->gameObject()->layer() == kPlayerLayer;
}

// A volume that acts once switches its own collider off.
inline void DisableCollider(const engine::Component& volume) {
    if (auto* collider = volume.GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

// One new enemy at each spawner of the list, outside the sector's enemy list.
inline void GenerateAtEach(const TransformList& spawners, const engine::Component& volume) {
    for (const auto& spawner : spawners) {
        engine::Transform* marker = spawner.TryGet();
        auto* generator = marker ? marker->GetComponent<EnemySpawner>() : nullptr;
        KV_WARN_IF(!generator, "{}: a listed spawner has no EnemySpawner", volume.name());
        if (generator) generator->GenerateNewEnemy();
    }
}

}  // namespace korvane::trigger_volume
