#pragma once
// The soldiers' gun kinds. A value is also the id of the pickup a dying
// soldier drops, and its name starts the kind's lines of "Settings/Weapons".
#include <string_view>

#include "engine/scene/field_codec.h"

namespace korvane {

enum class wType { Usp = 0, ColtMK5 = 1, Mp5 = 2, Tompson = 3, Spas12 = 4, DoubleGun = 5, DoubleGunLite = 6 };

std::string_view WeaponTypeName(wType type);

}  // namespace korvane

KV_ENUM_NAMES(korvane::wType, {korvane::wType::Usp, "Usp"}, {korvane::wType::ColtMK5, "ColtMK5"},
              {korvane::wType::Mp5, "Mp5"}, {korvane::wType::Tompson, "Tompson"}, {korvane::wType::Spas12, "Spas12"},
              {korvane::wType::DoubleGun, "DoubleGun"}, {korvane::wType::DoubleGunLite, "DoubleGunLite"})
