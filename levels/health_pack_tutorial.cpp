/*
 * Starts the health slide on the player's entry, then deactivates its own object, even when no
 * tutorial script was found.
 */
#include "levels/health_pack_tutorial.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(HealthPackTutorial) {}

void HealthPackTutorial::OnTriggerEnter(engine::Collider* other) {
    if (!IsPlayer(other)) return;
    if (TutorialScript* script = Script()) script->StartHealthSlide();
    gameObject()->SetActive(false);
}

}  // namespace korvane
