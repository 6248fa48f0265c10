/*
 * Measures elapsed time by subtracting a stored start from the engine's running clock.
 */
#include "core/timer.h"

#include "engine/base/time.h"

namespace korvane {

float Timer::Seconds() {
    seconds = engine::Time::time() - lastTimerReset;
    return seconds;
}

void Timer::Reset() {
    lastTimerReset = engine::Time::time();
    time = 0;
}

}  // namespace korvane
