#include "player/player_damage_reciever.h"

#include "core/global.h"
#include "core/statics_reset.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(PlayerDamageReciever) { t.Field("health", &PlayerDamageReciever::health); }

void PlayerDamageReciever::Awake() {
    StaticsReset::SceneFilling();
    Global::damRec = this;
}

}  // namespace korvane
