/*
 * Draws a smoothed frame time as one line of text. Awake decides once whether the overlay is on;
 * while it is, Update feeds each frame's time into the average and OnGUI formats the current
 * average.
 */
#include "interface/fps_display.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/base/time.h"
#include "engine/render/screen.h"
#include "engine/scene/field_codec.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/immediate_gui.h"

namespace korvane {

KV_REGISTER(FPSDisplay) { t.Field("usedFont", &FPSDisplay::usedFont); }

// Read once: a change shows from the next scene on.
void FPSDisplay::Awake() { show = engine::Prefs::HasKey(kShowKey) && engine::Prefs::GetInt(kShowKey) == 1; }

void FPSDisplay::Update() {
    // Moves a tenth of the way to the newest frame time, so one long frame shows only faintly:
    // from 0.016, a frame of 0.116 gives 0.026. The average starts at 0 and climbs over the first
    // frames.
    if (show) deltaTime += (engine::Time::deltaTime() - deltaTime) * 0.1f;
}

void FPSDisplay::OnGUI() {
    if (!show) return;
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    engine::GuiStyle style;
    style.alignment = engine::TextAnchor::UpperLeft;
    style.font = usedFont;
    // Multiplying first matters in integer arithmetic, as 2 / 80 alone would be 0; a height of
    // 1080 gives 27.
    style.fontSize = h * 2 / 80;
    style.textColor = {1.0f, 1.0f, 1.0f, 0.5f};
    engine::ImmediateGui::Label({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h * 2 / 100)},
                                FormatFrameTime(deltaTime), style);
}

std::string FPSDisplay::FormatFrameTime(float dt) {
    // The extra factor of 10 keeps one decimal through the rounding: 0.01666 becomes 166.6, then
    // 167, then 16.7.
    const double ms = std::round(static_cast<double>(dt) * 1000.0 * 10.0) / 10.0;
    // A frame of no time would read as infinitely many frames a second.
    const double fps = dt > 0 ? std::round(1.0 / static_cast<double>(dt)) : 0.0;
    return fmt::format("{:.1f} ms ({:.0f} fps)", ms, fps);
}

}  // namespace korvane
