/*
 * Maps the side a soldier hunts to tags; any value but Swat counts as hunting Gangster.
 */
#include "enemies/enemy_classes.h"

#include "core/enemy_types.h"

namespace korvane {

std::string_view FoeTag(EnemyClasses foes) { return foes == EnemyClasses::Swat ? kSwatTag : kGangsterTag; }

std::string_view OwnTag(EnemyClasses foes) { return foes == EnemyClasses::Swat ? kGangsterTag : kSwatTag; }

}  // namespace korvane
