#pragma once
// Developer tool: a screenshot on a key, into "Screenshots/" beside the
// project's assets folder, at a multiple of the screen size.
#include <string>

#include "engine/base/local_clock.h"
#include "engine/scene/component.h"

namespace korvane {

enum class resol { original = 0, twice = 1, triple = 2, quadruple = 3 };

class Screener : public engine::Component {
    KV_COMPONENT(Screener, engine::Component)
public:
    std::string hotkey = "b";
    std::string path;  // set at start
    resol resolution = resol::original;

    void Start() override;
    void Update() override;

    // "screenshot_yyyy_MM_dd_hh_mm_ss.png" on a 12-hour clock with no AM/PM
    // marker: captures twelve hours apart share a name, and the later one wins.
    static std::string ScreenshotName(const engine::LocalDateTime& local);
};

}  // namespace korvane
