/*
 * Looks up a gun kind's name; an unlisted value gives an empty one.
 */
#include "enemies/w_type.h"

namespace korvane {

std::string_view WeaponTypeName(wType type) {
    for (const auto& [value, name] : engine::EnumNames<wType>::values)
        if (value == type) return name;
    return {};
}

}  // namespace korvane
