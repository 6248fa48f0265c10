#pragma once
// The game's clocks. Game time is scaled seconds since the program started: it
// never restarts at a scene load and is constant within one frame. The engine
// advances it; everything else only reads it (and sets the scale and step).
#include <cstdint>

namespace engine {

class Time {
public:
    // Inside a physics step (FixedUpdate, physics callbacks) it is the fixed clock.
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble() { return state().inFixedStep ? state().fixedTime : state().time; }
    // Scaled frame time; inside a physics step it is the fixed step.
    static float deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
    static float unscaledDeltaTime() { return state().unscaledDeltaTime; }
    static float unscaledTime() { return static_cast<float>(state().unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(state().unscaledTime); }
    static float fixedTime() { return static_cast<float>(state().fixedTime); }
    static float timeScale() { return state().timeScale; }
    static void SetTimeScale(float scale);
    static float fixedDeltaTime() { return state().fixedDeltaTime; }
    static void SetFixedDeltaTime(float step);
    static int64_t frameCount() { return state().frameCount; }
    static bool inFixedTimeStep() { return state().inFixedStep; }
    // The most game time (before the time scale) one frame can advance.
    static float maximumDeltaTime() { return state().maximumDeltaTime; }

    struct State {
        double time = 0;
        double unscaledTime = 0;
        double fixedTime = 0;
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float timeScale = 1;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    // The frame driver's access; tests may set the clock through it.
    static State& state();
};

}  // namespace engine
