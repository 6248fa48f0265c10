/*
 * The enum lists the kinds and the table below gives each its text name; a new kind also needs a
 * case in AmmoPickup::PickAmmo, whose default gives nothing.
 */
#pragma once
// The kinds of ammunition a pickup offers.
#include "engine/scene/field_codec.h"

namespace korvane {

enum class ammoTypes { pistol = 0, shotgun = 1, rifle = 2, crossbow = 3, subGrenade = 4, ammoPack = 5 };

}  // namespace korvane

KV_ENUM_NAMES(korvane::ammoTypes, {korvane::ammoTypes::pistol, "pistol"}, {korvane::ammoTypes::shotgun, "shotgun"},
              {korvane::ammoTypes::rifle, "rifle"}, {korvane::ammoTypes::crossbow, "crossbow"},
              {korvane::ammoTypes::subGrenade, "subGrenade"}, {korvane::ammoTypes::ammoPack, "ammoPack"})
