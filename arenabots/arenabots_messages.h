#pragma once
// Delayed-call names of the arena-bot family, interned once. The damage,
// stab and revival messages and the throwing clip's event they answer are
// the enemy framework's, the player's and the level core's.
#include "core/core_messages.h"
#include "enemies/enemy_messages.h"
#include "engine/scene/type_registry.h"
#include "player/player_messages.h"

namespace korvane {

// A back stab's blood, half-way through the bot's stab clip.
inline const engine::Message<> kGenBlood{"GenBlood"};
// The outcome of a knife stab, near the end of the bot's stab clip.
inline const engine::Message<> kFStabProcess{"FStabProcess"};
inline const engine::Message<> kBStabProcess{"BStabProcess"};
// The hit man's and the lumberjack's own stab endings.
inline const engine::Message<> kEndFStab{"EndFStab"};
inline const engine::Message<> kEndStab{"EndStab"};

// The bosses' video, 2 s after their death.
inline const engine::Message<> kActivateCutscene{"ActivateCutscene"};
// Clip events of the bosses' fights.
inline const engine::Message<> kKillPlayer{"KillPlayer"};
inline const engine::Message<> kSetDamage{"SetDamage"};
inline const engine::Message<> kChainsawStart{"ChainsawStart"};
inline const engine::Message<> kChainsawStop{"ChainsawStop"};
inline const engine::Message<> kChainsawFullSpeed{"ChainsawFullSpeed"};
inline const engine::Message<> kChainsawStarter{"ChainsawStarter"};
inline const engine::Message<> kBloodStart{"BloodStart"};
inline const engine::Message<> kBloodStop{"BloodStop"};
inline const engine::Message<> kKillCorp{"KillCorp"};
inline const engine::Message<> kKillMickey{"KillMickey"};
inline const engine::Message<> kStoneRON{"StoneRON"};
inline const engine::Message<> kStoneLON{"StoneLON"};
inline const engine::Message<> kStoneROFF{"StoneROFF"};
inline const engine::Message<> kStoneLOFF{"StoneLOFF"};
inline const engine::Message<> kBarrelON{"BarrelON"};
inline const engine::Message<> kBarrelOFF{"BarrelOFF"};
inline const engine::Message<> kThrowLeftStone{"ThrowLeftStone"};
inline const engine::Message<> kThrowRightStone{"ThrowRightStone"};
inline const engine::Message<> kThrowBarrel{"ThrowBarrel"};

}  // namespace korvane
