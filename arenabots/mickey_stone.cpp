/*
 * Checks the distance to the player in every physics step and, on the first one in reach, deals
 * the damage, shows the burst and destroys the stone. No collision is needed.
 */
#include "arenabots/mickey_stone.h"

#include "core/level_control.h"
#include "engine/math/vector.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "player/player_damage_reciever.h"

namespace korvane {

KV_REGISTER(MickeyStone) { t.Field("particles", &MickeyStone::particles); }

void MickeyStone::Awake() {
    if (engine::GameObject* p = LevelControl::player.TryGet()) {
        player = p->transform();
        playerDamg = p->GetComponent<PlayerDamageReciever>();
    }
    damg = DamageParams(transform(), transform()->position(), 0, kDamage);
}

void MickeyStone::FixedUpdate() {
    const engine::Transform* target = player.TryGet();
    PlayerDamageReciever* health = playerDamg.TryGet();
    // Without a player found in Awake the stone stays harmless.
    if (hit_ || target == nullptr || health == nullptr) return;
    if (engine::Distance(target->position(), transform()->position()) >= kReach) return;
    hit_ = true;
    health->GetDamage(damg);
    // If the full 30 comes off, a player at 36 is left with 6, under 7, and is killed at once.
    if (!health->dead && health->health < kFatalBelow) health->Kill();
    if (particles != nullptr) {
        if (engine::GameObject* burst = engine::Instantiate(particles, transform()->position(), engine::kIdentity))
            engine::Destroy(burst, kBurstLife);
    }
    engine::Destroy(gameObject());
}

}  // namespace korvane
