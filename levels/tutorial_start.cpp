/*
 * Starts the first slide on entry and, for the player, closes the volume and sets the health.
 */
#include "levels/tutorial_start.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "player/player_damage_reciever.h"

namespace korvane {

KV_REGISTER(TutorialStart) {}

void TutorialStart::OnTriggerEnter(engine::Collider* other) {
    TutorialScript* script = Script();
    if (script) script->StartFirstSlide();
    // Anything else leaves here with the volume still open, so the player's own entry starts the
    // slide again.
    if (!IsPlayer(other)) return;
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
    auto* health = other->gameObject()->GetComponent<PlayerDamageReciever>();
    KV_FAIL_IF(!health, , "{} entered the tutorial start without a health component", other->gameObject()->name());
    health->health = kTutorialHealth;
}

}  // namespace korvane
