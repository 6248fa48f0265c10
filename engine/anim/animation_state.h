#pragma once
// One named clip state of an Animation: its clip with a layer, a weight, a
// speed, a time and its modes. Setters on the stand-in for a missing name do
// nothing, so `anim.State("Aim").SetSpeed(0.7f)` is safe when there is no "Aim".
#include <cstdint>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/base/name.h"
#include "engine/scene/object.h"

namespace engine {

class Transform;

enum class AnimationBlendMode {
    Blend,     // replaces the pose of lower layers by its weight
    Additive,  // adds to the pose instead of replacing it
};

const char* BlendModeName(AnimationBlendMode mode);

// A bone the state is restricted to, with or without its descendants.
struct MixingTransform {
    Ref<Transform> bone;
    bool recursive = true;
};

class AnimationState {
public:
    // True for a real state, false for the stand-in of a missing name.
    bool exists() const { return !absent_; }

    Name name() const { return name_; }
    AnimationClip* clip() const { return clip_; }
    // The clip's length in seconds at speed 1; 0 for a missing state.
    float length() const { return clip_ ? clip_->length() : 0.0f; }

    // Seconds since the start of the clip; it keeps growing over loops.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    // time / length (0 for an empty clip).
    float normalizedTime() const;
    void SetNormalizedTime(float value);

    float speed() const { return speed_; }
    void SetSpeed(float speed);
    // Setting the weight ends a fade in progress.
    float weight() const { return weight_; }
    void SetWeight(float weight);
    // Playing. Switching it on starts the state where its time stands.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int layer() const { return layer_; }
    void SetLayer(int layer);
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode);
    AnimationBlendMode blendMode() const { return blendMode_; }
    void SetBlendMode(AnimationBlendMode mode);

    // Restricts the state to a bone (and its descendants when recursive);
    // adding a bone again only changes its recursive flag.
    void AddMixingTransform(Transform* bone, bool recursive = true);
    void RemoveMixingTransform(Transform* bone);
    const std::vector<MixingTransform>& mixingTransforms() const { return mixing_; }
    // Whether the state animates `bone`: every bone when it has no mixing transforms.
    bool AffectsBone(const Transform* bone) const;

    // The running weight fade, if any.
    bool fading() const { return fading_; }
    float targetWeight() const { return fading_ ? targetWeight_ : weight_; }

private:
    friend class Animation;

    AnimationState() = default;
    static AnimationState& Absent();
    void Reset(AnimationClip* clip, Name name);
    // Starts playing from the current time; a backwards state standing at the
    // start begins at the end, so a reversed clip plays back over its length.
    void Start();
    // Not playing, time 0, weight 0, no fade.
    void StopAndRewind();
    void FadeTo(float target, float seconds);
    void AdvanceFade(float dt);

    Name name_;
    AnimationClip* clip_ = nullptr;
    double time_ = 0;
    float speed_ = 1;
    float weight_ = 0;
    float targetWeight_ = 0;
    // A fade runs on elapsed time against its length, so it ends in the very
    // frame its time is reached (summed float steps would land a frame late).
    float fadeFrom_ = 0;
    double fadeLength_ = 0;
    double fadeElapsed_ = 0;
    int layer_ = 0;
    WrapMode wrapMode_ = WrapMode::Once;
    AnimationBlendMode blendMode_ = AnimationBlendMode::Blend;
    bool enabled_ = false;
    bool fading_ = false;
    // The time was set or the state started: events at the current time fire
    // on the next advance, which is otherwise exclusive of where it began.
    bool atMark_ = true;
    bool absent_ = false;
    bool removed_ = false;
    // Changes whenever the state stops, jumps in time or is replaced: clip
    // events collected for the pass before that no longer fire.
    uint32_t pass_ = 0;
    std::vector<MixingTransform> mixing_;
};

}  // namespace engine
