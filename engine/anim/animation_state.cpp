/*
 * Keeps the playback state of one named clip: where its time stands, how much it weighs and which
 * bones it touches. Public setters ignore calls on the absent state, and those taking a float also
 * ignore non-finite values. Stopping, setting the time or resetting raises the pass counter, which
 * outdates events collected earlier. A fade begins in FadeTo and moves with AdvanceFade until it
 * lands on its target; landing on 0 also stops and rewinds the state.
 */
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"

namespace engine {

const char* BlendModeName(AnimationBlendMode mode) {
    return mode == AnimationBlendMode::Additive ? "Additive" : "Blend";
}

AnimationState& AnimationState::Absent() {
    static AnimationState* absent = [] {
        auto* s = new AnimationState;  // never destroyed: states may be read during exit
        s->absent_ = true;
        return s;
    }();
    return *absent;
}

void AnimationState::Reset(AnimationClip* clip, Name name) {
    name_ = name;
    clip_ = clip;
    time_ = 0;
    speed_ = 1;
    weight_ = 0;
    targetWeight_ = 0;
    fadeFrom_ = 0;
    fadeLength_ = 0;
    fadeElapsed_ = 0;
    layer_ = 0;
    wrapMode_ = clip ? clip->wrapMode() : WrapMode::Once;
    blendMode_ = AnimationBlendMode::Blend;
    enabled_ = false;
    fading_ = false;
    atMark_ = true;
    removed_ = false;
    mixing_.clear();
    // Raised, not zeroed, so that a pass number noted before the reset no longer matches.
    ++pass_;
}

void AnimationState::SetTime(float seconds) {
    if (absent_ || !std::isfinite(seconds)) return;
    time_ = seconds;
    atMark_ = true;
    ++pass_;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? static_cast<float>(time_ / len) : 0.0f;
}

void AnimationState::SetNormalizedTime(float value) {
    if (absent_ || !std::isfinite(value)) return;
    // With a length of 2.5 s, 0.5 becomes 1.25 s and 2 becomes 5 s; an empty clip gives 0.
    time_ = static_cast<double>(value) * length();
    atMark_ = true;
    ++pass_;
}

void AnimationState::SetSpeed(float speed) {
    if (absent_ || !std::isfinite(speed)) return;
    speed_ = speed;
}

void AnimationState::SetWeight(float weight) {
    if (absent_ || !std::isfinite(weight)) return;
    weight_ = weight;
    fading_ = false;
}

void AnimationState::SetEnabled(bool enabled) {
    if (absent_) return;
    if (enabled) Start();
    else if (enabled_) {
        // Unlike StopAndRewind, switching off leaves time and weight alone, so the state can
        // resume where it stood.
        enabled_ = false;
        ++pass_;
    }
}

void AnimationState::SetLayer(int layer) {
    if (!absent_) layer_ = layer;
}

void AnimationState::SetWrapMode(WrapMode mode) {
    if (!absent_) wrapMode_ = mode;
}

void AnimationState::SetBlendMode(AnimationBlendMode mode) {
    if (!absent_) blendMode_ = mode;
}

void AnimationState::AddMixingTransform(Transform* bone, bool recursive) {
    if (absent_ || !bone) return;
    for (auto& m : mixing_)
        if (m.bone.get() == bone) {
            m.recursive = recursive;
            return;
        }
    mixing_.push_back({bone, recursive});
}

void AnimationState::RemoveMixingTransform(Transform* bone) {
    if (absent_) return;
    std::erase_if(mixing_, [&](const MixingTransform& m) { return m.bone.get() == bone; });
}

bool AnimationState::AffectsBone(const Transform* bone) const {
    if (absent_ || !bone) return false;
    bool anyAlive = false;
    for (const auto& m : mixing_) {
        const Transform* root = m.bone.get();
        // An entry whose bone is gone does not count; once no living bone is left, the state
        // affects every bone again.
        if (!root) continue;
        anyAlive = true;
        if (root == bone) return true;
        if (!m.recursive) continue;
        for (const Transform* t = bone->parent(); t; t = t->parent())
            if (t == root) return true;
    }
    return !anyAlive;
}

void AnimationState::Start() {
    if (enabled_) return;
    enabled_ = true;
    atMark_ = true;
    // At speed -1 and time 0, a 2.5 s clip starts at 2.5; standing at 1 it starts at 1.
    if (speed_ < 0 && time_ <= 0) time_ = length();
}

void AnimationState::StopAndRewind() {
    enabled_ = false;
    time_ = 0;
    weight_ = 0;
    fading_ = false;
    atMark_ = true;
    ++pass_;
}

void AnimationState::FadeTo(float target, float seconds) {
    if (!std::isfinite(target)) return;
    // Written as a negation so that NaN seconds also takes the immediate path.
    if (!(seconds > 0) || weight_ == target) {
        weight_ = target;
        fading_ = false;
        if (target == 0) StopAndRewind();
        return;
    }
    // Asked again every frame, a fade towards the same weight keeps its pace
    // (and so its end) instead of slowing as the gap closes; a request that
    // would end sooner wins.
    if (fading_ && targetWeight_ == target && seconds >= fadeLength_ - fadeElapsed_) return;
    // Starting from the current weight avoids a jump. With 0.25 s of a 1 s fade gone, 0.75 s
    // remain: a repeat asking for 1 s has already returned, while one asking for 0.5 s gets here.
    fadeFrom_ = weight_;
    fadeLength_ = seconds;
    fadeElapsed_ = 0;
    targetWeight_ = target;
    fading_ = true;
}

void AnimationState::AdvanceFade(float dt) {
    if (!fading_ || !(dt > 0)) return;
    // Far below a frame, far above the rounding of summed frame times.
    constexpr double kTolerance = 1e-6;
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeLength_ - kTolerance) {
        // Assigned rather than interpolated, so the weight equals the target exactly and the test
        // against 0 can be relied on.
        weight_ = targetWeight_;
        fading_ = false;
        if (weight_ == 0) StopAndRewind();
        return;
    }
    // From 0 to 1 over 0.5 s, 0.2 s elapsed gives 0.4.
    weight_ = fadeFrom_ + (targetWeight_ - fadeFrom_) * static_cast<float>(fadeElapsed_ / fadeLength_);
}

}  // namespace engine
