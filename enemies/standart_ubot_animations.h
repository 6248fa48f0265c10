/*
 * Groups the soldier's animation clips in one plain record and pairs each pointer with a text
 * name, so the clips can be set as named data and passed around together. It has no behaviour of
 * its own: whoever holds the record picks a clip from it and plays it.
 */
#pragma once
// The soldier's clips as the designer sets them. The last two are never played
// on the soldier: the player plays them when knifing it.
#include "engine/anim/animation_clip.h"
#include "engine/scene/record.h"

namespace korvane {

// Each pointer starts as null, so a clip that is left out stays null and code that plays or
// measures it must allow for that. The record has no destructor and frees nothing, so copies of it
// share the same clips.
struct StandartUbotAnimations {
    engine::AnimationClip* stay = nullptr;
    engine::AnimationClip* walk = nullptr;
    engine::AnimationClip* run = nullptr;
    engine::AnimationClip* aim = nullptr;
    engine::AnimationClip* shoot = nullptr;
    engine::AnimationClip* reload = nullptr;
    engine::AnimationClip* backStab = nullptr;
    engine::AnimationClip* frontStab = nullptr;
    engine::AnimationClip* getHit01 = nullptr;
    engine::AnimationClip* getHit02 = nullptr;
    engine::AnimationClip* turn = nullptr;
    engine::AnimationClip* tiltLeft = nullptr;
    engine::AnimationClip* tiltRight = nullptr;
    engine::AnimationClip* hearSound = nullptr;
    engine::AnimationClip* turnAroundRight = nullptr;
    engine::AnimationClip* turnAroundLeft = nullptr;
    engine::AnimationClip* runToStop = nullptr;
    engine::AnimationClip* strafe = nullptr;
    engine::AnimationClip* playerBackStabAni = nullptr;
    engine::AnimationClip* playerFrontStabAni = nullptr;
};

// The pairing is written by hand: a new clip needs both a member above and a line in this chain.
// Renaming a member leaves its text key as it was until the string is changed too.
KV_RECORD(StandartUbotAnimations) {
    r.Field("stay", &StandartUbotAnimations::stay)
        .Field("walk", &StandartUbotAnimations::walk)
        .Field("run", &StandartUbotAnimations::run)
        .Field("aim", &StandartUbotAnimations::aim)
        .Field("shoot", &StandartUbotAnimations::shoot)
        .Field("reload", &StandartUbotAnimations::reload)
        .Field("backStab", &StandartUbotAnimations::backStab)
        .Field("frontStab", &StandartUbotAnimations::frontStab)
        .Field("getHit01", &StandartUbotAnimations::getHit01)
        .Field("getHit02", &StandartUbotAnimations::getHit02)
        .Field("turn", &StandartUbotAnimations::turn)
        .Field("tiltLeft", &StandartUbotAnimations::tiltLeft)
        .Field("tiltRight", &StandartUbotAnimations::tiltRight)
        .Field("hearSound", &StandartUbotAnimations::hearSound)
        .Field("turnAroundRight", &StandartUbotAnimations::turnAroundRight)
        .Field("turnAroundLeft", &StandartUbotAnimations::turnAroundLeft)
        .Field("runToStop", &StandartUbotAnimations::runToStop)
        .Field("strafe", &StandartUbotAnimations::strafe)
        .Field("playerBackStabAni", &StandartUbotAnimations::playerBackStabAni)
        .Field("playerFrontStabAni", &StandartUbotAnimations::playerFrontStabAni);
}

}  // namespace korvane
