// The animation step of one frame: 200 animated bodies with 20 clip states
// each, as a level full of soldiers has them. "Idle": one state playing per
// body. "Busy": the locomotion mix a soldier runs (six states on four layers,
// fades under way, footstep events on the walk and run cycles). "Driven": as
// busy, with the per-frame blend calls of the locomotion code included.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

constexpr int kBodies = 200;
constexpr int kStates = 20;
constexpr float kFrame = 1.0f / 60.0f;

// Receives the walk and run clips' events. It sits on the same object as the Animation, and its
// method is registered under the name the events carry, "Step"; the two must stay the same.
class Footsteps : public Component {
    KV_COMPONENT(Footsteps, Component)
public:
    int steps = 0;
    void Step() { ++steps; }
};
KV_REGISTER(Footsteps) { t.Method(Name("Step"), &Footsteps::Step); }

// Shared by MakeBodies, which refills it, and the driven benchmark, which picks its states from it
// by index.
std::vector<Name>& StateNames() {
    static std::vector<Name> names;
    return names;
}

// Starts from an empty engine and resource cache, because each benchmark calls this again and adds
// its clips under the same paths. The clips are made once and shared by the 200 bodies; with busy
// false only state 0 is started.
std::vector<Animation*> MakeBodies(bool busy) {
    Log::SetSink([](const LogEntry&) {});
    Engine::Get().Reset();
    Resources::ClearCache();
    StateNames().clear();
    std::vector<AnimationClip*> clips;
    for (int i = 0; i < kStates; ++i) {
        std::vector<AnimationEvent> events;
        if (i == 1 || i == 2) {  // walk and run cycles step twice per loop
            AnimationEvent left, right;
            left.time = 0.1f;
            left.method = Name("Step");
            right.time = 0.6f;
            right.method = Name("Step");
            events = {left, right};
        }
        const std::string name = "State" + std::to_string(i);
        StateNames().emplace_back(name);
        // The first six states loop, and they are the ones the busy mix starts, so they do not run
        // out however many frames are measured. The lengths differ, from 0.8 for state 0 to 1.75
        // for state 19, so the loops do not wrap together.
        clips.push_back(Resources::Add<AnimationClip>(
            "Bench/" + name,
            AnimationClip::Make(name, 0.8f + 0.05f * i, i < 6 ? WrapMode::Loop : WrapMode::Once, std::move(events))));
    }
    std::vector<Animation*> bodies;
    for (int b = 0; b < kBodies; ++b) {
        GameObject* go = CurrentScene().CreateGameObject("Soldier" + std::to_string(b));
        go->AddComponent<Footsteps>();
        auto* anim = go->AddComponent<Animation>();
        for (AnimationClip* c : clips) anim->AddClip(c);
        // Spreads the states over layers 0 to 4, four to a layer: states 0, 5, 10 and 15 share
        // layer 0.
        for (int i = 0; i < kStates; ++i) anim->State(StateNames()[i]).SetLayer(i % 5);
        anim->Play(StateNames()[0]);
        if (busy) {
            anim->CrossFade(StateNames()[1], 0.3f);    // walk
            anim->Blend(StateNames()[2], 0.5f, 0.2f);  // run, layer 2
            anim->Blend(StateNames()[3], 0.7f, 0.3f);
            anim->Play(StateNames()[4]);
            anim->Play(StateNames()[5]);
            anim->State(StateNames()[5]).SetSpeed(-0.5f);
        }
        bodies.push_back(anim);
    }
    return bodies;
}

void BM_AnimateIdle(benchmark::State& state) {
    MakeBodies(false);
    for (auto _ : state) AnimationSystem::Get().OnAnimate(kFrame);
    // Counts the states a body has, playing or not: 200 bodies of 20 make 4000 per iteration,
    // shown as a rate per second. Idle and busy figures can therefore be compared directly.
    state.counters["states"] =
        benchmark::Counter(kBodies * kStates * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Clears the bodies away so that they add nothing to whatever runs next.
    Engine::Get().Reset();
}
BENCHMARK(BM_AnimateIdle);

void BM_AnimateBusy(benchmark::State& state) {
    MakeBodies(true);
    for (auto _ : state) AnimationSystem::Get().OnAnimate(kFrame);
    state.counters["states"] =
        benchmark::Counter(kBodies * kStates * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Engine::Get().Reset();
}
BENCHMARK(BM_AnimateBusy);

void BM_AnimateDriven(benchmark::State& state) {
    std::vector<Animation*> bodies = MakeBodies(true);
    // The names are fetched before the loop, so the timed part holds the blend calls and the step
    // but no look-up in the list.
    const Name walk = StateNames()[1], run = StateNames()[2], strafe = StateNames()[3];
    float phase = 0;
    for (auto _ : state) {
        phase += kFrame;
        // Cutting phase to whole seconds makes s switch once per simulated second: at 0.9 it is
        // 0.5, at 1.2 it is 1.0. The run blend thus gets a new target about every 60 frames, and
        // walk gets the rest, 0.5 or 0.
        const float s = 0.5f + 0.5f * static_cast<float>(static_cast<int>(phase) % 2);
        for (Animation* a : bodies) {
            a->State(run).SetSpeed(s);
            // These calls repeat on every frame, mostly with an unchanged target, and that
            // repetition is part of what is measured.
            a->Blend(run, s, 0.2f);
            a->Blend(walk, 1.0f - s, 0.2f);
            a->Blend(strafe, 0.0f, 0.3f);
        }
        AnimationSystem::Get().OnAnimate(kFrame);
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_AnimateDriven);

}  // namespace
