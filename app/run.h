#pragma once
// The program's main loop (docs/cli.md).
#include <cstdint>
#include <functional>

#include "app/options.h"

namespace korvane::app {

// Runs the frames the options ask for. With --seconds the run ends when that
// much game time has passed, or, for a game that paused or slowed its clock,
// after ten times the frames it takes at full speed (with a warning).
// `afterFrame`, when given, runs after each frame. Returns the frames run.
int64_t Run(const Options& options, const std::function<void()>& afterFrame = {});

}  // namespace korvane::app
