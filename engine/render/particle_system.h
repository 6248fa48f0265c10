#pragma once
// A particle emitter as bookkeeping: whether it plays, and how often it was
// started, stopped and told to emit. A looping system plays until stopped; a
// one-shot one stops by itself `duration` seconds of game time after Play.
#include "engine/scene/component.h"

namespace engine {

class ParticleSystem : public Component {
    KV_COMPONENT(ParticleSystem, Component)

public:
    // Child particle systems follow unless withChildren is false.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isStopped() const { return !playing_; }
    float time() const { return time_; }
    float duration() const { return duration_; }
    bool loop() const { return loop_; }
    bool playOnAwake() const { return playOnAwake_; }

    int playCount() const { return playCount_; }
    int stopCount() const { return stopCount_; }
    int emitCount() const { return emitCount_; }  // Emit calls
    int particlesEmitted() const { return particlesEmitted_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Advances play time (the frame's render step calls it).
    void Advance(float dt);

private:
    void PlaySelf();
    void StopSelf();

    bool playOnAwake_ = true;
    bool loop_ = true;
    float duration_ = 5.0f;

    bool playing_ = false;
    float time_ = 0.0f;
    int playCount_ = 0;
    int stopCount_ = 0;
    int emitCount_ = 0;
    int particlesEmitted_ = 0;
};

}  // namespace engine
