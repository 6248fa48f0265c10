/*
 * The elevator is a small state machine: Update calls whatever method currentAction holds, and
 * each state installs its successor, from Wait through Moving, WaitALittle and MoveDown back to
 * Wait. StartAction is what leaves the idle state. Both legs share moveTimer and Travel, while
 * waitTimer measures the pause between them.
 */
#include "levels/arena_elevator.h"

#include <algorithm>

#include "engine/math/vector.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "levels/level_object_use.h"
#include "levels/use_protocol.h"

namespace korvane {

KV_REGISTER(ARENAelevator) {
    t.Field("elevator", &ARENAelevator::elevator)
        .Field("startPos", &ARENAelevator::startPos)
        .Field("endPos", &ARENAelevator::endPos)
        .Field("actionAnimation", &ARENAelevator::actionAnimation)
        .Field("thisCollider", &ARENAelevator::thisCollider)
        .Field("actionMark", &ARENAelevator::actionMark)
        .Field("moveTime", &ARENAelevator::moveTime)
        .Field("waitTime", &ARENAelevator::waitTime)
        .Method(kStartAction, &ARENAelevator::StartAction);
    KV_STATE(ARENAelevator, Wait);
    KV_STATE(ARENAelevator, Moving);
    KV_STATE(ARENAelevator, WaitALittle);
    KV_STATE(ARENAelevator, MoveDown);
}

// currentAction has a target from construction on, so Update can call it without a check.
ARENAelevator::ARENAelevator() { currentAction.Set(this, &ARENAelevator::Wait); }

void ARENAelevator::Awake() { currentAction.Set(this, &ARENAelevator::Wait); }

void ARENAelevator::Update() { currentAction(); }

void ARENAelevator::StartAction(engine::Transform* owner) {
    use_protocol::StartUse(level_use::RegistryStateMachine(), actionAnimation, gameObject(), owner, true);
    moveTimer.Reset();
    currentAction.Set(this, &ARENAelevator::Moving);
    // Collider and mark stay off for the whole round trip; MoveDown restores them.
    if (auto* own = thisCollider.TryGet()) own->SetEnabled(false);
    if (auto* mark = actionMark.TryGet()) mark->SetActive(false);
}

bool ARENAelevator::Travel(engine::Transform* from, engine::Transform* to) {
    const float s = moveTimer.Seconds();
    // A moveTime of 0 ends the leg here, before the division below. With moveTime 2, a call at 0.5
    // s places the platform a quarter of the way.
    if (s >= moveTime) return false;
    engine::Transform* platform = elevator.TryGet();
    // Without a platform or marker the leg still takes its time, so the states go on and the
    // player is released.
    if (platform != nullptr && from != nullptr && to != nullptr)
        platform->SetPosition(engine::Lerp(from->position(), to->position(), std::clamp(s / moveTime, 0.0f, 1.0f)));
    return true;
}

void ARENAelevator::Moving() {
    if (Travel(startPos.TryGet(), endPos.TryGet())) return;
    currentAction.Set(this, &ARENAelevator::WaitALittle);
    waitTimer.Reset();
    // The player gets movement back only once the platform has arrived.
    use_protocol::EndUse(level_use::RegistryStateMachine());
}

void ARENAelevator::WaitALittle() {
    if (waitTimer.Seconds() <= waitTime) return;
    // The down leg needs a fresh start: the timer still holds the up leg plus the pause, and
    // Travel would report the leg as over at once.
    moveTimer.Reset();
    currentAction.Set(this, &ARENAelevator::MoveDown);
}

void ARENAelevator::MoveDown() {
    if (Travel(endPos.TryGet(), startPos.TryGet())) return;
    currentAction.Set(this, &ARENAelevator::Wait);
    if (auto* own = thisCollider.TryGet()) own->SetEnabled(true);
    if (auto* mark = actionMark.TryGet()) mark->SetActive(true);
}

}  // namespace korvane
