// Staying with the player, looking for "Gangster" bodies, turning to them,
// and the turret mode that holds the bot in place.
#include "arena/support_bot.h"

#include "enemies/ai_helper.h"
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace korvane {

namespace {
// The follow starts beyond maxDistanceFromPlayer (5.5) and ends inside 5, and the gap stops the
// bot from flickering between the two: at 5.2 m an idle bot stays put while a following one keeps
// going.
constexpr float kNearEnough = 5;  // m: the follow ends strictly inside this
constexpr float kViewAngle = 180;
constexpr float kTurnRate = 5;
constexpr float kAimFadeOut = 0.3f;
constexpr std::string_view kFoeTag = "Gangster";
}  // namespace

void SupportBot::Idle() {
    StopAgent();
    // The gun steps come back through Idle after a lost target or a reload, so this check returns
    // a turret bot to StayAndShoot instead of Idling.
    if (turretMode) {
        TurretMode();
        return;
    }
    currentAction.Set(this, &SupportBot::Idling);
}

void SupportBot::Idling() {
    if (engine::Transform* player = followTarget.TryGet();
        player && engine::Distance(transform()->position(), player->position()) > maxDistanceFromPlayer) {
        FollowPlayerPos();
    }
    // In the same frame: a target in reach is fought even as the follow starts.
    if (InStraightView() && InAttackRadius()) BotAttack();
}

void SupportBot::FollowPlayerPos() {
    Blend(aimAnimation, 0, kAimFadeOut);
    if (engine::NavMeshAgent* agent = navAgent.TryGet()) {
        agent->SetEnabled(true);
        if (agent->isActiveAndEnabled()) {
            agent->Resume();
            if (engine::Transform* player = followTarget.TryGet()) agent->SetDestination(player->position());
        }
    }
    // Checked after the agent was resumed: TurretMode stops it again, so the bot holds its place.
    if (turretMode) {
        TurretMode();
        return;
    }
    currentAction.Set(this, &SupportBot::FollowingPlayer);
}

void SupportBot::FollowingPlayer() {
    engine::Transform* player = followTarget.TryGet();
    if (player == nullptr) return;
    if (engine::NavMeshAgent* agent = navAgent.TryGet(); agent && agent->isActiveAndEnabled())
        agent->SetDestination(player->position());
    if (engine::Distance(transform()->position(), player->position()) < kNearEnough) Idle();
}

bool SupportBot::InStraightView() {
    if (!AIHelper::FoundBotEnemy(transform(), viewDistance, kViewAngle, enemies, kFoeTag)) return false;
    // The helper leaves its find in a shared static, so it is taken over before another search can
    // replace it. A failed search leaves the old targetObject standing.
    targetObject = AIHelper::enemy.get();
    return true;
}

// Judges the targetObject stored last, so callers run InStraightView first.
bool SupportBot::InAttackRadius() {
    engine::Transform* target = targetObject.TryGet();
    return target != nullptr &&
           AIHelper::ArrivedAtPosition(transform()->position(), target->position(), attackDistance);
}

// True means that there is a target, not that the bot already faces it.
bool SupportBot::RotateToTarget() {
    engine::Transform* target = targetObject.TryGet();
    if (target == nullptr) return false;
    engine::Transform* self = transform();
    const engine::Vector3 toTarget = target->position() - self->position();
    if (engine::SqrMagnitude(toTarget) == 0) return true;  // standing on it: no way to face it
    // Covers a share of the remaining angle: at 0.02 s a frame the factor is 5 * 0.02 = 0.1, a
    // tenth of it.
    const engine::Quaternion toward =
        engine::Slerp(self->rotation(), engine::LookRotation(toTarget), kTurnRate * engine::Time::deltaTime());
    const engine::Vector3 own = self->eulerAngles();
    // Only the yaw is taken over, so a higher or lower target does not tilt the body.
    self->SetEulerAngles({own.x, engine::EulerAngles(toward).y, own.z});
    return true;
}

void SupportBot::TurretMode() {
    turretMode = true;
    currentAction.Set(this, &SupportBot::StayAndShoot);
    StopAgent();
}

void SupportBot::StayAndShoot() {
    if (InStraightView() && InAttackRadius()) BotAttack();
}

}  // namespace korvane
