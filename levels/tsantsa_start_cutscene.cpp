/*
 * Compares the layer of the entering collider's own object with kPlayerLayer and loads kFinalScene
 * on a match, ignoring other bodies.
 */
#include "levels/tsantsa_start_cutscene.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace korvane {

KV_REGISTER(TsantsaStartCutscene) {}

void TsantsaStartCutscene::OnTriggerEnter(engine::Collider* other) {
    if (other->gameObject()->layer() == kPlayerLayer) engine::SceneManager::LoadScene(kFinalScene);
}

}  // namespace korvane
