#pragma once
// The lumberjack's calm and rage, shared by its arena and ambush classes
// through their fields `rageMode`, `rageHealth` and `rageTimer`. Each loss of
// a quarter of the default health in a calm spell starts 10 s of rage.
#include "arenabots/arena_bot.h"
#include "enemies/main_damage_reciever.h"

namespace korvane::lumberjack {

inline constexpr float kCalmReach = 1.2f;  // m
inline constexpr float kRageReach = 5;
inline constexpr int kCalmDamage = 20;
inline constexpr int kRageDamage = 45;
inline constexpr float kRageTime = 10;     // s
inline constexpr float kRageLoss = 0.25f;  // of the default health
inline constexpr float kLeapSpeed = 5;     // m/s

inline float Health(const ArenaBot& bot) {
    const MainDamageReciever* rec = bot.mainDamageRec.TryGet();
    return rec != nullptr ? rec->health : 0.0f;
}

template <class L>
void SetCalmMode(L& l) {
    l.rageHealth = Health(l);
    l.SetAgentSpeed(l.walkSpeed);
    l.damage = kCalmDamage;
    l.rageMode = false;
    l.attackDistance = kCalmReach;
}

template <class L>
void SetRageMode(L& l) {
    l.SetAgentSpeed(l.runSpeed);
    l.rageMode = true;
    l.rageTimer.Reset();
    l.attackDistance = kRageReach;
    l.damage = kRageDamage;
}

// The start step's set-up: the mode, not the base's run speed.
template <class L>
void SetBotUp(L& l) {
    l.rageHealth = Health(l);
    l.rageTimer = Timer();
    l.FindTarget();
    l.SetCalmMode();
}

template <class L>
void UpdateMode(L& l) {
    if (l.rageMode) {
        if (l.rageTimer.Seconds() > kRageTime) l.SetCalmMode();
        return;
    }
    const MainDamageReciever* rec = l.mainDamageRec.TryGet();
    if (rec != nullptr && rec->health < l.rageHealth - kRageLoss * rec->defaultHealth) l.SetRageMode();
}

// Every strike starts from the calm reach again: a rage strike may begin far off.
template <class L>
void MakeSimpleAttack(L& l) {
    l.attackDistance = kCalmReach;
    l.StartStrike(0.1f);
}

}  // namespace korvane::lumberjack
