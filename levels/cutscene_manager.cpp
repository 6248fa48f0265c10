#include "levels/cutscene_manager.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(CutsceneManager) {}

}  // namespace korvane
