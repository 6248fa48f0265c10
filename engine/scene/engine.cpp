/*
 * Drives the game frame by frame. Step advances the clocks, then takes the scene, the systems and
 * the scheduler through a fixed order of phases, with the fixed steps nested inside it. RunFrames
 * and RunSeconds repeat Step until their target or a quit request. ReplaceScene and Reset notify
 * the systems before they clear the old scene.
 */
#include "engine/scene/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/base/local_clock.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/scheduler.h"

namespace engine {

Engine& Engine::Get() {
    // Never destroyed: objects may still be torn down by other statics at exit.
    static Engine* engine = new Engine;
    return *engine;
}

Engine::Engine() : scene_(std::make_unique<Scene>()), scheduler_(std::make_unique<Scheduler>()) {}

// systems_ and ranks_ are parallel lists sorted by rank, so both must change at the same index.
// Equal ranks keep the order they were added in; adding a system again changes nothing, not even
// its rank.
void Engine::AddSystem(System* system, SystemRank rank) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    auto at = std::upper_bound(ranks_.begin(), ranks_.end(), rank);
    systems_.insert(systems_.begin() + (at - ranks_.begin()), system);
    ranks_.insert(at, rank);
}

void Engine::RemoveSystem(System* system) {
    auto it = std::find(systems_.begin(), systems_.end(), system);
    if (it == systems_.end()) return;
    ranks_.erase(ranks_.begin() + (it - systems_.begin()));
    systems_.erase(it);
}

void Engine::AddResetHook(std::function<void()> hook) { resetHooks_.push_back(std::move(hook)); }

void Engine::RunFixedSteps() {
    auto& t = Time::state();
    // Bounded, so that a huge frame can't stall the program.
    int budget = 10000;
    // With a step of 0.02 and 0.05 s to catch up, two steps run and 0.01 waits for a later frame.
    // The small tolerance keeps rounding from delaying a step that is due.
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9 && budget-- > 0) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        scene_->RunFixedUpdate();
        for (System* s : systems_) s->OnFixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
    // Once the budget is used up the backlog is dropped, or the next frame would inherit it.
    if (budget <= 0) t.fixedTime = t.time;
}

void Engine::Step(float realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0) {
        Log::ErrorOnce(fmt::format("a frame of {} s can't be run; it counts as 0", realDelta));
        realDelta = 0;
    }
    auto& t = Time::state();
    t.frameCount += 1;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    // A long frame (a stall, a debugger) moves the game on by the cap at most,
    // so the physics catches up in a bounded number of steps.
    t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    // With realDelta 0.5, a cap of 0.1 and a time scale of 0.5, game time gains 0.05 while
    // unscaledTime gains 0.5.
    t.time += static_cast<double>(t.deltaTime);

    for (System* s : systems_) s->OnInput();
    scene_->RunPendingStarts();
    RunFixedSteps();
    // Fixed steps may have added components, and their Start must come before the first Update.
    scene_->RunPendingStarts();
    scene_->RunUpdate();
    for (System* s : systems_) s->OnUpdate(t.deltaTime);
    scheduler_->RunDue();
    for (System* s : systems_) s->OnAnimate(t.deltaTime);
    scene_->RunLateUpdate();
    for (System* s : systems_) s->OnLateUpdate(t.deltaTime);
    scene_->RunOnGUI();
    scene_->FlushDestroyed();
    for (System* s : systems_) s->OnEndOfFrame();
    if (endOfFrameHook_) endOfFrameHook_();
}

// A quit request lets the current frame finish and stops before the next.
void Engine::RunFrames(int count, float realDelta) {
    for (int i = 0; i < count && !quitRequested_; ++i) Step(realDelta);
}

// Counts scaled time, so realDelta and the time scale must be above zero or only a quit ends the
// loop. It can overshoot: 0.1 s in frames of 0.03 takes four.
void Engine::RunSeconds(float gameSeconds, float realDelta) {
    const double end = Time::timeAsDouble() + gameSeconds;
    while (Time::timeAsDouble() + 1e-9 < end && !quitRequested_) Step(realDelta);
}

// next must not be null, since the new scene is returned by reference.
Scene& Engine::ReplaceScene(std::unique_ptr<Scene> next) {
    for (System* s : systems_) s->OnSceneUnloading(*scene_);
    scene_->Clear();
    scene_ = std::move(next);
    return *scene_;
}

// Systems and reset hooks stay registered; the hooks run after the clock, scene and scheduler are
// fresh.
void Engine::Reset() {
    for (System* s : systems_) s->OnSceneUnloading(*scene_);
    scene_->Clear();
    scheduler_->Clear();
    scene_ = std::make_unique<Scene>();
    Time::state() = Time::State{};
    LocalClock::Set(std::nullopt);
    quitRequested_ = false;
    endOfFrameHook_ = nullptr;
    for (System* s : systems_) s->OnReset();
    for (auto& hook : resetHooks_) hook();
    Log::ForgetOnce();
}

}  // namespace engine
