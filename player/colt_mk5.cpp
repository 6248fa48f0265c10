/*
 * Loads the shot sound after the base Awake, replacing any the template set.
 */
#include "player/colt_mk5.h"

#include "engine/resources/resources.h"

namespace korvane {

KV_REGISTER(ColtMK5) {}

void ColtMK5::Awake() {
    FixedGun::Awake();
    weaponSound = engine::Resources::Load<engine::AudioClip>("Sounds/Weapons/PistolShot");
}

}  // namespace korvane
