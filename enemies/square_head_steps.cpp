/*
 * Small helpers through which the creatures drive their agent, clips, sounds, patrol points and
 * heading. They keep no state: references are resolved again on each call, and a missing component
 * or clip or an empty list turns the call into a no-op or a zero or null result. Callers can
 * therefore chain them without checks of their own, but a Transform passed as self must exist.
 */
#include "enemies/square_head_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/level_control.h"
#include "engine/base/random.h"
#include "player/blast.h"

namespace korvane::creature {

// Stopping, resuming and steering go through EnabledAgent, so they are skipped when it yields no
// agent.
void StopAgent(const engine::Ref<engine::NavMeshAgent>& agent) {
    if (engine::NavMeshAgent* a = EnabledAgent(agent)) a->Stop();
}

void ResumeAgent(const engine::Ref<engine::NavMeshAgent>& agent) {
    if (engine::NavMeshAgent* a = EnabledAgent(agent)) a->Resume();
}

// Uses TryGet instead of EnabledAgent, since a disabled agent must be reachable here to be
// switched on again.
void SetAgentOn(const engine::Ref<engine::NavMeshAgent>& agent, bool on) {
    if (engine::NavMeshAgent* a = agent.TryGet()) a->SetEnabled(on);
}

// The speed is stored even while the agent is disabled.
void SetAgentSpeed(const engine::Ref<engine::NavMeshAgent>& agent, float speed) {
    if (engine::NavMeshAgent* a = agent.TryGet()) a->speed = speed;
}

void Navigate(const engine::Ref<engine::NavMeshAgent>& agent, const engine::Vector3& point) {
    if (engine::NavMeshAgent* a = EnabledAgent(agent)) a->SetDestination(point);
}

// A missing clip counts as 0 s, so a step timed by it ends almost at once instead of hanging.
float ClipLength(const engine::AnimationClip* clip) { return clip != nullptr ? clip->length() : 0.0f; }

// Gives one fixed duration for a list whose clips are picked at random, whichever of them is
// playing.
float FirstClipLength(const std::vector<engine::AnimationClip*>& clips) {
    return clips.empty() ? 0.0f : ClipLength(clips.front());
}

engine::AnimationClip* RandomClip(const std::vector<engine::AnimationClip*>& clips) {
    if (clips.empty()) return nullptr;
    // The upper bound is exclusive: three clips give index 0, 1 or 2.
    return clips[engine::Random::Range(0, static_cast<int>(clips.size()))];
}

void AddClip(engine::Animation* anim, engine::AnimationClip* clip, int layer) {
    if (anim == nullptr || clip == nullptr) return;
    anim->AddClip(clip);
    // The state is looked up by the clip's name, so the clip has to be added first.
    anim->State(engine::Name(clip->name())).SetLayer(layer);
}

// Clips are addressed by name here too, so a clip must have gone through AddClip before it can be
// faded in.
void CrossFade(engine::Animation* anim, const engine::AnimationClip* clip, float fade) {
    if (anim != nullptr && clip != nullptr) anim->CrossFade(engine::Name(clip->name()), fade);
}

void Blend(engine::Animation* anim, const engine::AnimationClip* clip, float weight, float fade) {
    if (anim != nullptr && clip != nullptr) anim->Blend(engine::Name(clip->name()), weight, fade);
}

void SetClipSpeed(engine::Animation* anim, const engine::AnimationClip* clip, float speed) {
    if (anim != nullptr && clip != nullptr) anim->State(engine::Name(clip->name())).SetSpeed(speed);
}

void PlayRandom(engine::AudioSource* source, const std::vector<engine::AudioClip*>& sounds) {
    if (source == nullptr || sounds.empty()) return;
    source->PlayOneShot(sounds[engine::Random::Range(0, static_cast<int>(sounds.size()))]);
}

engine::GameObject* NearestPatrolGroup(const engine::Vector3& from) {
    engine::GameObject* all = LevelControl::currentPatrolPoints.TryGet();
    if (all == nullptr || all->transform()->childCount() == 0) {
        engine::Log::Warning("Patrol points have no childs");
        return nullptr;
    }
    engine::Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (engine::Transform* group : all->transform()->children()) {
        const float d = engine::Distance(group->position(), from);
        // Strictly less, so of two groups at the same distance the earlier child wins.
        if (d < best) {
            best = d;
            nearest = group;
        }
    }
    // The check above ensures at least one child, and any finite distance beats the infinite start
    // value, so nearest is set by now.
    return nearest->gameObject();
}

// Each draw is independent, so the same point can come up twice in a row.
engine::Transform* RandomPatrolPoint(engine::GameObject* group) {
    if (group == nullptr || group->transform()->childCount() == 0) return nullptr;
    return group->transform()->GetChild(engine::Random::Range(0, group->transform()->childCount()));
}

// Height is dropped before measuring, and the result runs from 0 to 180 degrees. For a = (1, 5, 0)
// and b = (0, 0, 2) the flat vectors have a dot product of 0 and a length product of 2, which
// gives 90.
float YAngle(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 fa(a.x, 0, a.z), fb(b.x, 0, b.z);
    const float lengths = engine::Magnitude(fa) * engine::Magnitude(fb);
    // A vector with no horizontal part has no heading; returning 0 avoids dividing by zero.
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. The factor
    // turns radians into degrees.
    return std::acos(std::clamp(engine::Dot(fa, fb) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

// Takes only the yaw of the rotation and keeps the body's own pitch and roll, so a target above or
// below does not tip the creature over.
void ApplyHeading(engine::Transform* self, const engine::Quaternion& rotation) {
    const engine::Vector3 own = self->eulerAngles();
    self->SetEulerAngles({own.x, engine::EulerAngles(rotation).y, own.z});
}

bool TurnTowards(engine::Transform* self, engine::Transform* target) {
    if (target == nullptr) return false;
    const engine::Quaternion look = engine::LookRotation(target->position() - self->position());
    // Each call covers a share of the angle that is left, so the turn slows as it closes in: at
    // 0.02 s per frame the share is 5 * 0.02 = 0.1.
    ApplyHeading(self, engine::Slerp(self->rotation(), look, 5 * engine::Time::deltaTime()));
    return true;
}

void LoudSphere(engine::Transform* self, float radius) { SendNoise(self, radius, 1); }

// A creature without a damage receiver counts as alive, so its steps keep running.
bool IsDead(const engine::Ref<MainDamageReciever>& health) {
    const MainDamageReciever* h = health.TryGet();
    return h != nullptr && h->dead;
}

}  // namespace korvane::creature
