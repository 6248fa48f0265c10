/*
 * Switches its own object off on first contact, then starts the weapon-change slide if a script
 * exists.
 */
#include "levels/weapon_tutorial.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(WeaponTutorial) {}

void WeaponTutorial::OnTriggerEnter(engine::Collider* /*other*/) {
    gameObject()->SetActive(false);
    if (TutorialScript* script = Script()) script->StartChangeWeaponSlide();
}

}  // namespace korvane
