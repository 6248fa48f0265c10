/*
 * Polls a key each frame and, on the press, writes a PNG named from the local clock; Start has to
 * run first, because it builds the folder that Update puts before the name.
 */
#include "core/screener.h"

#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/field_codec.h"

KV_ENUM_NAMES(korvane::resol, {korvane::resol::original, "original"}, {korvane::resol::twice, "twice"},
              {korvane::resol::triple, "triple"}, {korvane::resol::quadruple, "quadruple"})

namespace korvane {

namespace {
// In the development environment the data path ends in the assets folder's
// six-letter name; the captures go beside it.
constexpr std::size_t kAssetsFolderLength = 6;
constexpr const char* kFolder = "Screenshots/";
}  // namespace

KV_REGISTER(Screener) { t.Field("hotkey", &Screener::hotkey).Field("resolution", &Screener::resolution); }

void Screener::Start() {
    const std::string& data = engine::Application::dataPath();
    if (data.size() < kAssetsFolderLength)
        engine::Log::Warning(fmt::format("Screener: data path \"{}\" is too short; captures go to {}", data, kFolder));
    // The inner minimum keeps the unsigned subtraction from wrapping: "C:/game/Assets" gives
    // "C:/game/Screenshots/", while a five-character path is dropped whole and leaves just the
    // folder.
    path = data.substr(0, data.size() - std::min(data.size(), kAssetsFolderLength)) + kFolder;
}

std::string Screener::ScreenshotName(const engine::LocalDateTime& local) {
    // Hours 0 and 12 both become 12, and 15 becomes 3.
    const int hour12 = local.hour % 12 == 0 ? 12 : local.hour % 12;
    return fmt::format("screenshot_{:04}_{:02}_{:02}_{:02}_{:02}_{:02}.png", local.year, local.month, local.day, hour12,
                       local.minute, local.second);
}

void Screener::Update() {
    if (!engine::Input::GetKeyDown(hotkey)) return;
    const std::string name = ScreenshotName(engine::LocalClock::Now());
    engine::Log::Message("file saved at " + path + name);
    // The enumerators start at 0, so one is added to get the scale: original gives 1, quadruple
    // gives 4.
    engine::ScreenCapture::CaptureScreenshot(path + name, static_cast<int>(resolution) + 1);
}

}  // namespace korvane
