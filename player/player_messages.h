#pragma once
// The player's messages and delayed calls with their value types, declared
// once. Sends and Invoke calls use these constants; the registration blocks
// bind them.
#include "core/damage_params.h"
#include "engine/base/name.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace korvane {

// Messages between the player and level objects.
inline const engine::Message<engine::Transform*> kStartAction{"StartAction"};  // the player's root
inline const engine::Message<> kEndAction{"EndAction"};
inline const engine::Message<DamageParams> kGetDamage{"GetDamage"};
inline const engine::Message<> kKill{"Kill"};
// Messages to the weapon in hand.
inline const engine::Message<> kCheckBullets{"CheckBullets"};
inline const engine::Message<> kReload{"Reload"};
// Messages of the weapon controller to the weapon objects and items.
inline const engine::Message<> kSetup{"Setup"};
inline const engine::Message<engine::GameObject*> kPrepareToLoad{"PrepareToLoad"};  // the controller's object
inline const engine::Message<> kDisable{"Disable"};
inline const engine::Message<engine::GameObject*> kPickAmmo{"PickAmmo"};  // the picker
// To a stab target and to the bodies that hear or flee.
inline const engine::Message<engine::Transform*> kFrontStab{"FrontStab"};  // the player
inline const engine::Message<engine::Transform*> kBackStab{"BackStab"};
inline const engine::Message<SoundParemeters> kHearSound{"HearSound"};
inline const engine::Message<engine::Transform*> kRunFromGrenade{"RunFromGrenade"};  // the grenade

// Delayed calls of the weapon controller and the explosives.
inline const engine::Message<> kEndThrowGrenade{"EndThrowGrenade"};
inline const engine::Message<> kWarnSphere{"WarnSphere"};
inline const engine::Message<> kExplode{"Explode"};
inline const engine::Message<> kLightOff{"LightOff"};
// A weapon's own delayed call: the muzzle flash goes out.
inline const engine::Message<> kTurnLightOff{"TurnLightOff"};

// Delayed calls of PlayerStateMachine: each ends a timed action.
inline const engine::Message<> kEndMeleeAttacks{"EndMeleeAttacks"};
inline const engine::Message<> kMidActionState{"MidActionState"};
inline const engine::Message<> kEndActionState{"EndActionState"};
inline const engine::Message<> kUnlockAfterGrenadeDisaim{"UnlockAfterGrenadeDisaim"};
inline const engine::Message<> kEndHealing{"EndHealing"};
inline const engine::Message<> kSendToEndAction{"SendToEndAction"};
inline const engine::Message<> kHoldObject{"HoldObject"};
inline const engine::Message<> kReleaseObject{"ReleaseObject"};

// Clip-event receivers of the player's sounds and health.
inline const engine::Message<> kPlayRandomKnifeSound{"PlayRandomKnifeSound"};
inline const engine::Message<> kPlayRandomPunchSound{"PlayRandomPunchSound"};
inline const engine::Message<> kInjectHealthPack{"InjectHealthPack"};
inline const engine::Message<float> kAnimationHurt{"AnimationHurt"};  // the damage
// Developer control bound by scene data: hits only show the damage ring.
inline const engine::Message<bool> kInvSet{"InvSet"};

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
