#pragma once
// What the two grenade throwers share: the throw rate and the throw itself.
#include <string>

#include "arenabots/arena_bot.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"

namespace korvane::grenades {

// Time since the last throw into `canShoot`; true, and the throw's time
// kept, once more than `fireRate` seconds have passed.
inline bool CanShoot(float& canShoot, float& lastShotTime, float fireRate) {
    canShoot = engine::Time::time() - lastShotTime;
    if (canShoot <= fireRate) return false;
    lastShotTime = engine::Time::time();
    return true;
}

// A grenade of kind G made at the spot and thrown along its forward
// direction; a thrower without its grenade or spot throws nothing.
template <class G>
void Throw(ArenaBot& bot, const engine::Template* prefab, engine::Transform* spot, float impulse) {
    const std::string& who = bot.gameObject()->name();
    KV_FAIL_IF(prefab == nullptr || spot == nullptr, , "{} has no grenade or no fire spot: nothing is thrown", who);
    engine::GameObject* go = engine::Instantiate(prefab, spot->position(), spot->rotation());
    G* grenade = go != nullptr ? go->GetComponent<G>() : nullptr;
    if (grenade == nullptr) {
        engine::Log::Error(fmt::format("{}'s grenade template has no grenade of its kind", who));
        if (go != nullptr) engine::Destroy(go);
        return;
    }
    grenade->MakeActive();
    grenade->Throw(spot->forward() * impulse);
}

}  // namespace korvane::grenades
