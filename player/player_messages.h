#pragma once
// Names of the player's messages and delayed calls, declared once. Sends and
// Invoke calls use these constants; the registration blocks bind them.
#include "engine/base/name.h"

namespace korvane {

// Messages between the player and level objects.
inline const engine::Name kStartAction{"StartAction"};
inline const engine::Name kEndAction{"EndAction"};
inline const engine::Name kGetDamage{"GetDamage"};
inline const engine::Name kKill{"Kill"};
// Messages to the weapon in hand.
inline const engine::Name kCheckBullets{"CheckBullets"};
inline const engine::Name kReload{"Reload"};

// Delayed calls of PlayerStateMachine: each ends a timed action.
inline const engine::Name kEndMeleeAttacks{"EndMeleeAttacks"};
inline const engine::Name kMidActionState{"MidActionState"};
inline const engine::Name kEndActionState{"EndActionState"};
inline const engine::Name kUnlockAfterGrenadeDisaim{"UnlockAfterGrenadeDisaim"};
inline const engine::Name kEndHealing{"EndHealing"};
inline const engine::Name kSendToEndAction{"SendToEndAction"};
inline const engine::Name kHoldObject{"HoldObject"};
inline const engine::Name kReleaseObject{"ReleaseObject"};

// Clip-event receivers of the player's sounds and health.
inline const engine::Name kPlayRandomKnifeSound{"PlayRandomKnifeSound"};
inline const engine::Name kPlayRandomPunchSound{"PlayRandomPunchSound"};
inline const engine::Name kInjectHealthPack{"InjectHealthPack"};

// Clip states of the player's body.
namespace clips {
inline const engine::Name kDefaultStay{"TovanDefaultStay"};
inline const engine::Name kDefaultRun{"TovanDefaultRun"};
inline const engine::Name kDefaultWalk{"TovanDefaultWalk"};
inline const engine::Name kBackwards{"TovanBackwards"};
inline const engine::Name kStrafe{"TovanStrafe"};
inline const engine::Name kPickUp{"TovanPickUp"};
inline const engine::Name kGetHit{"TovanGetHit"};
inline const engine::Name kTiltRight{"TiltRight"};
inline const engine::Name kTiltLeft{"TiltLeft"};
inline const engine::Name kAimGrenade{"TovanAimGrenade"};
inline const engine::Name kThrowGrenade{"TovanThrowGrenade"};
inline const engine::Name kHealthpackInj{"TovanUseHealthpackInj"};
inline const engine::Name kFalling{"Falling"};
inline const engine::Name kFallEnd{"FallEnd"};
inline const engine::Name kFallingToDeath{"FallingToDeath"};
inline const engine::Name kFrontStab{"FrontStab"};
inline const engine::Name kBackStab{"BackStab"};
inline const engine::Name kHold{"hold"};
}  // namespace clips

}  // namespace korvane
