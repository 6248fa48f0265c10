/*
 * Two helpers without state: one picks by layer the object that gets the kill message, the other
 * turns a blade by one frame's share.
 */
#include "levels/hazard_rules.h"
#include "levels/level_object_use.h"

#include "engine/base/time.h"
#include "engine/scene/game_object.h"
#include "player/player_messages.h"

namespace korvane::hazard_rules {

void KillOnContact(engine::Collider* other) {
    if (other == nullptr) return;
    const auto required = engine::SendMessageOptions::RequireReceiver;
    engine::GameObject* own = other->gameObject();
    // The player is judged by the touched object's own layer, bots by their root's, so a bot's
    // limb counts whatever its own layer.
    if (own->layer() == level_use::kPlayerLayer) {
        own->SendMessage(kKill, required);
        return;
    }
    engine::GameObject* root = other->transform()->root()->gameObject();
    if (root->layer() == level_use::kLivingBodyLayer) root->SendMessage(kKill, required);
}

void SpinBlade(engine::Transform* blade, float speed) {
    if (blade == nullptr) return;
    // At 2000 degrees per second, a frame of 0.01 s turns the blade 20 degrees.
    blade->RotateAround(blade->position(), blade->up(), speed * engine::Time::deltaTime());
}

}  // namespace korvane::hazard_rules
