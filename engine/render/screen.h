#pragma once
// The display: its size in pixels, its density, full screen, and the quality
// level. The device side (SetSize, SetDpi) says what the screen is; the game
// side (SetResolution, SetQualityLevel) asks for changes, which are recorded
// and take effect at once.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Dots per inch; 0 when the platform does not know it.
    static float dpi();
    static bool fullScreen();

    struct ResolutionRequest {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        bool operator==(const ResolutionRequest&) const = default;
    };
    // A size below 1 pixel is logged and refused.
    static void SetResolution(int width, int height, bool fullScreen);
    static void SetFullScreen(bool fullScreen);
    static const std::vector<ResolutionRequest>& resolutionRequests();

    // The device: 1280 x 800, density unknown (0), full screen, at program start.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);

    // Changes whenever the size changes, so that canvases know to lay out again.
    static uint64_t version();
    static void Reset();
};

class QualitySettings {
public:
    static int GetQualityLevel();
    // Levels run from 0 to names().size() - 1; others are clamped, with a warning.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();

    struct LevelRequest {
        int level = 0;
        bool applyExpensiveChanges = true;
        bool operator==(const LevelRequest&) const = default;
    };
    static const std::vector<LevelRequest>& requests();
    static void Reset();
};

}  // namespace engine
