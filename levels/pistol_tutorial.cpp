/*
 * Switches its volume off on entry, then starts the pistol slide if there is a tutorial script.
 */
#include "levels/pistol_tutorial.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(PistolTutorial) {}

void PistolTutorial::OnTriggerEnter(engine::Collider* /*other*/) {
    gameObject()->SetActive(false);
    if (TutorialScript* script = Script()) script->StartPistolSlide();
}

}  // namespace korvane
