#include "player/player_damage_reciever.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(PlayerDamageReciever) { t.Field("health", &PlayerDamageReciever::health); }

}  // namespace korvane
