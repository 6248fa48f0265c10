#pragma once
// A soldier's temper and which knife stabs it survives.
#include "engine/scene/field_codec.h"

namespace korvane {

// Only `Badass` changes anything; `Fearless` acts as `Normal`.
enum class Reactions { Normal = 0, Fearless = 1, Badass = 2 };
enum class StabReactions { BothSides = 0, FrontOnly = 1, BackOnly = 2, Ignore = 3 };

// An empty magazine: reload on the spot instead of running to cover first.
bool ReloadsWhereItStands(Reactions reaction);
// A hit turns the soldier towards the attacker only while it idles or patrols.
bool HitOnlyTurnsWhenCalm(Reactions reaction);
// Whether a stab from that side kills; a survivor plays the stab and turns on the stabber.
bool StabKills(StabReactions reaction, bool frontStab);

}  // namespace korvane

KV_ENUM_NAMES(korvane::Reactions, {korvane::Reactions::Normal, "Normal"}, {korvane::Reactions::Fearless, "Fearless"},
              {korvane::Reactions::Badass, "Badass"})
KV_ENUM_NAMES(korvane::StabReactions, {korvane::StabReactions::BothSides, "BothSides"},
              {korvane::StabReactions::FrontOnly, "FrontOnly"}, {korvane::StabReactions::BackOnly, "BackOnly"},
              {korvane::StabReactions::Ignore, "Ignore"})
