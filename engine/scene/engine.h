#pragma once
// The frame driver. One frame, in this order:
//   1. input (systems' OnInput): the frame's input state, then the widgets
//      take its touches and clicks
//   2. start steps of components that have not started
//   3. fixed steps as game time allows: FixedUpdate, then systems' OnFixedStep
//      (physics simulation and its trigger and collision events)
//   4. start steps of components created during the fixed steps
//   5. Update, then systems' OnUpdate (navigation agents)
//   6. due delayed calls and routine resumptions, in order of due time, ties in
//      the order scheduled
//   7. systems' OnAnimate (animation advance and clip events)
//   8. LateUpdate, systems' OnLateUpdate, OnGUI
//   9. end-of-frame destruction
//  10. a requested scene load (the last request of the frame wins)
//
// At every one of these points (and at scene loads and resets) the engine's
// systems run in the order of SystemRank below, never in the order their
// files happen to register them:
//   input, cursor, UI, physics, navigation, animation, particles, video,
//   audio, terrain, screen, graphics device, run-time assets, render,
//   screen capture, application.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Scheduler;

// The fixed place of each engine system in the frame; lower runs first.
enum class SystemRank : int {
    Input,  // this frame's keys, axes and touches before anything reads them
    Cursor,
    Ui,          // canvases laid out, then the widgets take this frame's touches and clicks
    Physics,     // a scene's physics settings before the navigation build
    Navigation,  // agents move after Update; the mesh is built from the loaded scene
    Animation,
    Particles,
    Video,
    Audio,
    Terrain,
    Screen,
    Device,
    RunTimeAssets,  // assets retired by a load go at the end of the frame
    Render,         // cameras after every LateUpdate
    Capture,        // screenshots of what was rendered
    Application,
};

// An engine service that takes part in the frame (physics, navigation, animation...).
class System {
public:
    virtual ~System() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*step*/) {}
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnAnimate(float /*dt*/) {}
    virtual void OnLateUpdate(float /*dt*/) {}
    virtual void OnEndOfFrame() {}
    // Scene loading: before the old scene is destroyed; when the new scene's
    // objects exist but none has run its creation step (static geometry is
    // final: build navigation here); after the creation steps.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    virtual void OnSceneBuilt(Scene& /*scene*/) {}
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    // Back to a fresh program state (tests).
    virtual void OnReset() {}
};

class Engine {
public:
    static Engine& Get();

    Scene& scene() { return *scene_; }
    Scheduler& scheduler() { return *scheduler_; }

    // Runs one frame of `realDelta` seconds of real time.
    void Step(float realDelta);
    // Runs frames of a fixed real frame time.
    void RunFrames(int count, float realDelta = 1.0f / 60.0f);
    void RunSeconds(float gameSeconds, float realDelta = 1.0f / 60.0f);

    // Replaces the current scene (used by the scene loader): the old one is
    // destroyed first, statics survive.
    Scene& ReplaceScene(std::unique_ptr<Scene> next);
    // Destroys the scene, clears every pending call and routine, sets the
    // clocks back to zero and runs the reset hooks (statics of the game).
    void Reset();
    void AddResetHook(std::function<void()> hook);

    // Systems live for the whole run; they are called in rank order (equal
    // ranks in the order added).
    void AddSystem(System* system, SystemRank rank);
    void RemoveSystem(System* system);
    const std::vector<System*>& systems() const { return systems_; }
    const std::vector<SystemRank>& systemRanks() const { return ranks_; }

    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Hook for the scene loader: runs at the end of the frame.
    void SetEndOfFrameHook(std::function<void()> hook) { endOfFrameHook_ = std::move(hook); }

private:
    Engine();
    void RunFixedSteps();

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scheduler> scheduler_;
    std::vector<System*> systems_;
    std::vector<SystemRank> ranks_;  // beside systems_
    std::vector<std::function<void()>> resetHooks_;
    std::function<void()> endOfFrameHook_;
    bool quitRequested_ = false;
};

// Registers a system object for the whole run at static initialisation.
template <class S>
struct SystemRegistrar {
    explicit SystemRegistrar(SystemRank rank) { Engine::Get().AddSystem(&Instance(), rank); }
    static S& Instance() {
        static S s;
        return s;
    }
};

}  // namespace engine
