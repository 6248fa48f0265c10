/*
 * Tracks the play state and call counts of particle systems and moves their play time on. Enabled
 * systems sit in a shared list that a registered system walks on each update, calling Advance.
 * OnEnable adds a system to the list; OnDisable and OnDestroy take it out, so the raw pointers
 * there do not outlive their components.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

std::vector<ParticleSystem*>& Enabled() {
    static std::vector<ParticleSystem*> v;
    return v;
}

class ParticleClock : public System {
public:
    void OnUpdate(float dt) override {
        // Advancing never enables or disables anything, so the list holds still.
        for (ParticleSystem* p : Enabled()) p->Advance(dt);
    }
    void OnReset() override { Enabled().clear(); }
};

SystemRegistrar<ParticleClock> registrar{SystemRank::Particles};

template <class F>
void ForEach(ParticleSystem* self, bool withChildren, F f) {
    if (!withChildren) {
        f(self);
        return;
    }
    for (ParticleSystem* p : self->GetComponentsInChildren<ParticleSystem>()) f(p);
}

}  // namespace

KV_REGISTER(ParticleSystem) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake_)
        .Field("loop", &ParticleSystem::loop_)
        .Field("duration", &ParticleSystem::duration_);
}

void ParticleSystem::OnEnable() {
    // A second entry would advance this system twice per update.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
    if (playOnAwake_) PlaySelf();
}

void ParticleSystem::OnDisable() {
    std::erase(Enabled(), this);
    // Hidden emitters show nothing: they stop without counting as a Stop call.
    playing_ = false;
    time_ = 0.0f;
}

void ParticleSystem::OnDestroy() { std::erase(Enabled(), this); }

void ParticleSystem::PlaySelf() {
    // Playing again while already running counts as a call but does not restart the time.
    if (!playing_) time_ = 0.0f;
    playing_ = true;
    ++playCount_;
}

void ParticleSystem::StopSelf() {
    playing_ = false;
    time_ = 0.0f;
    ++stopCount_;
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(this, withChildren, [](ParticleSystem* p) { p->PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(this, withChildren, [](ParticleSystem* p) { p->StopSelf(); });
}

void ParticleSystem::Emit(int count) {
    ++emitCount_;
    // Emit(-3) counts as a call but adds no particles.
    particlesEmitted_ += std::max(0, count);
}

void ParticleSystem::Advance(float dt) {
    if (!playing_) return;
    time_ += dt;
    // With a duration of 5, a time of 4.9 and a step of 0.2 reach 5.1: the system stops and its
    // time is set to 5. A looping system's time keeps growing past the duration.
    if (!loop_ && time_ >= duration_) {
        playing_ = false;
        time_ = duration_;
    }
}

}  // namespace engine
