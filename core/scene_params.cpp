#include "core/scene_params.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(SceneParams) { t.Field("sceneName", &SceneParams::sceneName); }

}  // namespace korvane
