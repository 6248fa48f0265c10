#include "enemies/shield.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "player/player_messages.h"

namespace korvane {

KV_REGISTER(Shield) { t.Field("sparks", &Shield::sparks).Method(kGetDamage, &Shield::GetDamage); }

void Shield::GetDamage(const DamageParams& d) {
    // The effect's template decides how long the sparks last.
    KV_WARN_ONCE_IF(sparks == nullptr, "a shield without sparks stops shots unseen");
    if (sparks != nullptr) engine::Instantiate(sparks, d.hitPoint, engine::kIdentity);
}

}  // namespace korvane
