/*
 * Runs one use of a sector lock from start to finish in a single call. StartAction starts the
 * player's action and turn and takes the lock out of use, CheckSectorPass picks a note or the
 * door, and End releases the player and puts the lock back. Each step relies on the one before it,
 * so a new early return must not skip End.
 */
#include "arena/arena_sector_pass_opener.h"

#include <fmt/format.h>

#include "arena/arena_status.h"
#include "arena/arena_store.h"
#include "core/level_control.h"
#include "core/scene_params.h"
#include "engine/base/log.h"
#include "engine/math/quaternion.h"
#include "engine/scene/field_codec.h"
#include "interface/diary_helper.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(ARENASectorPassOpener) {
    t.Field("door", &ARENASectorPassOpener::door)
        .Field("actionAnimation", &ARENASectorPassOpener::actionAnimation)
        .Field("thisCollider", &ARENASectorPassOpener::thisCollider)
        .Field("actionMark", &ARENASectorPassOpener::actionMark)
        .Field("sectorId", &ARENASectorPassOpener::sectorId)
        .Field("diaryPic", &ARENASectorPassOpener::diaryPic)
        .Field("diaryCode", &ARENASectorPassOpener::diaryCode)
        .Method(kStartAction, &ARENASectorPassOpener::StartAction);
}

void ARENASectorPassOpener::StartAction(engine::Transform* owner) {
    if (ArenaStatus::waveInProgress) return;
    PlayerStateMachine* psm = LevelControl::playerStateMachine.TryGet();
    KV_FAIL_IF(!psm || !owner, , "the sector-pass lock of sector {} was used without a player", sectorId);
    // With no clip set, the action is still started, with length 0.
    const float length = actionAnimation ? actionAnimation->length() : 0.0f;
    psm->ExternalAction(actionAnimation, length, kFadeTime, gameObject(), true);
    // The direction runs from the player to the lock: a lock at x = 5 and a player at x = 3 give
    // +2 on x, so the player turns to face the lock.
    psm->RotateToOverTime(engine::LookRotation(transform()->position() - owner->position()), kTurnTime);
    if (engine::Collider* c = thisCollider.TryGet()) c->SetEnabled(false);
    if (engine::GameObject* mark = actionMark.TryGet()) mark->SetActive(false);
    CheckSectorPass();
}

void ARENASectorPassOpener::CheckSectorPass() {
    const SceneParams* params = LevelControl::staticParams.TryGet();
    // Strictly below: with lastSectorCleared at 3, sectors up to 2 get this note, while sector 3
    // goes on to the pass check.
    if (sectorId < ArenaStatus::lastSectorCleared) {
        DiaryHelper::OpenStandardDiary(kAlreadyClearedNote, diaryPic);
    } else if (params && ArenaStore::HasSectorPass(params->arenaName, sectorId)) {
        if (engine::GameObject* d = door.TryGet()) d->SendMessage(arena_messages::kOpenDoor);
        else engine::Log::Error(fmt::format("the sector-pass lock of sector {} has no door to open", sectorId));
    } else {
        DiaryHelper::OpenStandardDiary(diaryCode, diaryPic);
    }
    // Reached from all branches, also when the door is missing, so the player is not left held in
    // the action.
    End();
}

void ARENASectorPassOpener::End() {
    if (PlayerStateMachine* psm = LevelControl::playerStateMachine.TryGet()) psm->EndExternalAction(true);
    if (engine::Collider* c = thisCollider.TryGet()) c->SetEnabled(true);
    if (engine::GameObject* mark = actionMark.TryGet()) mark->SetActive(true);
}

}  // namespace korvane
