#pragma once
// The clip player of one object: named clip states on layers, played, cross-
// faded and blended by weight, advanced after the per-frame steps and delayed
// calls, firing their clip events by name on the object's components. There
// is no skinning here: states, weights and times are the whole of it, kept
// exact so that the game's timings and tests can read them.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_state.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"

namespace engine {

class Animation : public Component {
    KV_COMPONENT(Animation, Component)
public:
    // Designer-set: the default clip, and the clips that become states under
    // their own names when the object is created (the default clip is one).
    AnimationClip* clip = nullptr;
    std::vector<AnimationClip*> clips;

    ~Animation() override;

    // --- states --------------------------------------------------------------
    // Adds `clip` as the state `name` (the clip's own name when none is given).
    // A state of that name is replaced by a fresh one; one clip may sit under
    // several names, each an independent state.
    void AddClip(AnimationClip* clip);
    void AddClip(AnimationClip* clip, Name name);
    void RemoveClip(Name name);
    // Removes every state that plays this clip.
    void RemoveClip(AnimationClip* clip);
    bool HasState(Name name) const;
    // Null when there is no such state.
    AnimationState* GetState(Name name);
    const AnimationState* GetState(Name name) const;
    // The state, or an inert stand-in (length 0, weight 0) when it does not exist.
    AnimationState& State(Name name);
    AnimationState& operator[](Name name) { return State(name); }
    AnimationClip* GetClip(Name name) const;
    int GetClipCount() const;
    // States in the order they were added.
    std::vector<const AnimationState*> states() const;

    // --- playback ------------------------------------------------------------
    // Calls on a state that does not exist do nothing and return false.
    // Plays the default clip.
    bool Play();
    // Plays at full weight at once and stops the other states of its layer. A
    // state that already plays is not restarted.
    bool Play(Name name);
    // Fades the state in to weight 1 and the other states of its layer out, in
    // `fadeLength` seconds (0: at once). A state that already plays keeps its time.
    void CrossFade(Name name, float fadeLength = 0.3f);
    // Fades only this state's weight towards `targetWeight` in `fadeLength`
    // seconds, starting it when needed.
    void Blend(Name name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    void Stop();
    void Stop(Name name);
    void Rewind();
    void Rewind(Name name);
    bool isPlaying() const;
    bool IsPlaying(Name name) const;

    // The animation step of one frame: times, fades, clip events (the system calls it).
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Firing {
        const AnimationEvent* event;
        const AnimationClip* clip;
        const AnimationState* state = nullptr;
        uint32_t pass = 0;  // the state's pass when the event was passed
    };

    void EnsureStates();
    AnimationState* Find(Name name) const;
    void AdvanceState(AnimationState& s, float dt);
    void CollectEvents(const AnimationState& s, double from, double to);
    void CollectSegment(const AnimationClip& c, double a, double b, bool up, bool withA, bool withB);
    void FireEvents();

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<std::unique_ptr<AnimationState>> removed_;  // kept so that held pointers stay valid
    std::vector<Firing> firing_;
    bool statesMade_ = false;
    int systemSlot_ = -1;
    friend class AnimationSystem;
};

// Advances every enabled Animation on an active object, in the order they were enabled.
class AnimationSystem : public System {
public:
    static AnimationSystem& Get();

    void OnAnimate(float dt) override;
    void OnReset() override;

    void Add(Animation* animation);
    void Remove(Animation* animation);

private:
    std::vector<Animation*> animations_;  // null where one left during a pass
    bool advancing_ = false;
    bool holes_ = false;
};

// One line per state: name, playing flag, layer, weight (and fade target),
// time over length, speed, wrap and blend mode. For the program's report and test output.
std::string FormatAnimation(const Animation& animation);

}  // namespace engine
