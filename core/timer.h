#pragma once
// A stopwatch on scaled game time. Game time does not restart with a scene, so
// a timer that was never reset counts from the start of the program.
namespace korvane {

class Timer {
public:
    virtual ~Timer() = default;

    float lastTimerReset = 0;  // game time at the last Reset
    float time = 0;            // cleared by Reset; kept for derived timers
    float seconds = 0;         // the value Seconds last returned

    virtual float Seconds();
    virtual void Reset();
    // Hooks for derived timers; nothing calls them.
    virtual void Start() {}
    virtual void Update() {}
};

}  // namespace korvane
