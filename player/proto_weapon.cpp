#include "player/proto_weapon.h"

#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(ProtoWeapon) { t.Field("id", &ProtoWeapon::id); }

}  // namespace korvane
