#pragma once
// The two human sides. A value's name is also the tag its soldiers hunt.
#include <string_view>

#include "engine/scene/field_codec.h"

namespace korvane {

enum class EnemyClasses { Swat = 0, Gangster = 1 };

// The tag a soldier's sight accepts besides "Player" and "EveryonesEnemy".
std::string_view FoeTag(EnemyClasses foes);
// A soldier wears the other side's tag: one hunting "Swat" is a "Gangster".
std::string_view OwnTag(EnemyClasses foes);

}  // namespace korvane

KV_ENUM_NAMES(korvane::EnemyClasses, {korvane::EnemyClasses::Swat, "Swat"},
              {korvane::EnemyClasses::Gangster, "Gangster"})
