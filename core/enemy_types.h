#pragma once
// What describes an enemy: its side, its kind, how it begins, and the level's
// respawn policies. The value names are also the folders and keys of enemy
// templates ("Thug/ShotgunGuy").
#include <string>
#include <string_view>

#include "engine/scene/field_codec.h"

namespace korvane {

enum class gType { Spec, Thug, Neutral, Arena, Ambush, Support, Bosses };
enum class firstGen {
    None,
    GromHeavy,
    GromSpecial,
    GromStormtrooper,
    MeleeGuy,
    Lumberjack,
    ShotgunGuy,
    SquareHead,
    Bomber,
    Slave,
    HitGuy,
    ShootGuy,
    ShieldGuy,
    SpecialSupport,
    HeavySupport,
    Corp,
    Mickey,
    TsantsaRunner
};
enum class startAction { Idle, Wait, Run };
enum class spawnTypes { random, burst, manual };

// Tags the sides carry; the last four sides have none.
inline constexpr std::string_view kSwatTag = "Swat";
inline constexpr std::string_view kGangsterTag = "Gangster";
inline constexpr std::string_view kNeutralTag = "EveryonesEnemyInactive";
inline constexpr std::string_view kNeutralActiveTag = "EveryonesEnemy";

std::string_view SideName(gType side);
std::string_view KindName(firstGen kind);
// The folder of a side's templates under "Prefabs/Enemies/": its name, except
// that the special forces keep theirs in "Special".
std::string_view SideFolder(gType side);
// "<side folder>/<kind>", the template key.
std::string EnemyKey(gType side, firstGen kind);

}  // namespace korvane

KV_ENUM_NAMES(korvane::gType, {korvane::gType::Spec, "Spec"}, {korvane::gType::Thug, "Thug"},
              {korvane::gType::Neutral, "Neutral"}, {korvane::gType::Arena, "Arena"},
              {korvane::gType::Ambush, "Ambush"}, {korvane::gType::Support, "Support"},
              {korvane::gType::Bosses, "Bosses"})
KV_ENUM_NAMES(korvane::firstGen, {korvane::firstGen::None, "None"}, {korvane::firstGen::GromHeavy, "GromHeavy"},
              {korvane::firstGen::GromSpecial, "GromSpecial"},
              {korvane::firstGen::GromStormtrooper, "GromStormtrooper"}, {korvane::firstGen::MeleeGuy, "MeleeGuy"},
              {korvane::firstGen::Lumberjack, "Lumberjack"}, {korvane::firstGen::ShotgunGuy, "ShotgunGuy"},
              {korvane::firstGen::SquareHead, "SquareHead"}, {korvane::firstGen::Bomber, "Bomber"},
              {korvane::firstGen::Slave, "Slave"}, {korvane::firstGen::HitGuy, "HitGuy"},
              {korvane::firstGen::ShootGuy, "ShootGuy"}, {korvane::firstGen::ShieldGuy, "ShieldGuy"},
              {korvane::firstGen::SpecialSupport, "SpecialSupport"}, {korvane::firstGen::HeavySupport, "HeavySupport"},
              {korvane::firstGen::Corp, "Corp"}, {korvane::firstGen::Mickey, "Mickey"},
              {korvane::firstGen::TsantsaRunner, "TsantsaRunner"})
KV_ENUM_NAMES(korvane::startAction, {korvane::startAction::Idle, "Idle"}, {korvane::startAction::Wait, "Wait"},
              {korvane::startAction::Run, "Run"})
KV_ENUM_NAMES(korvane::spawnTypes, {korvane::spawnTypes::random, "random"}, {korvane::spawnTypes::burst, "burst"},
              {korvane::spawnTypes::manual, "manual"})
