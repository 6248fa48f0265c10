#include "engine/base/time.h"

#include <cmath>

#include "engine/base/log.h"

namespace engine {

Time::State& Time::state() {
    static State s;
    return s;
}

void Time::SetTimeScale(float scale) {
    KV_FAIL_IF(!std::isfinite(scale) || scale < 0, , "bad time scale {}", scale);
    state().timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
    // A zero or negative step would stall the physics loop for ever.
    KV_FAIL_IF(!std::isfinite(step) || step <= 0, , "bad fixed step {}", step);
    state().fixedDeltaTime = step;
}

}  // namespace engine
