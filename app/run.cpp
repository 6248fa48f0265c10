/*
 * Steps the engine either for a fixed number of frames or until enough game time has passed, and
 * stops early in both cases when the game asks to quit.
 */
#include "app/run.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/engine.h"

namespace korvane::app {

int64_t Run(const Options& o, const std::function<void()>& afterFrame) {
    using engine::Time;
    engine::Engine& engine = engine::Engine::Get();
    const int64_t first = Time::frameCount();
    if (!o.seconds) {
        for (int i = 0; i < o.frames && !engine.quitRequested(); ++i) {
            engine.Step(o.frameTime);
            if (afterFrame) afterFrame();
        }
        return Time::frameCount() - first;
    }
    // Counted from the current clock, not from zero.
    const double end = Time::timeAsDouble() + *o.seconds;
    // The most game time one frame can add.
    const double fullSpeed = std::min(o.frameTime, Time::maximumDeltaTime());
    // For 2 s at 0.25 s a frame: 8 frames, so the bound is 80.
    const auto bound = static_cast<int64_t>(std::ceil(*o.seconds / fullSpeed)) * 10;
    // The small margin keeps rounding in the summed clock from costing an extra frame.
    while (Time::timeAsDouble() + 1e-9 < end && !engine.quitRequested()) {
        if (Time::frameCount() - first >= bound) {
            engine::Log::Warning(
                fmt::format("game time is {:.2f} s of {:.2f} after {} frames: the game has paused "
                            "or slowed its clock; the run ends",
                            Time::timeAsDouble(), end, bound));
            break;
        }
        engine.Step(o.frameTime);
        if (afterFrame) afterFrame();
    }
    return Time::frameCount() - first;
}

}  // namespace korvane::app
