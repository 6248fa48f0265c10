#pragma once
// Screenshots: what the cameras showed last frame, each in its viewport,
// written as an 8-bit RGBA PNG of the screen size times a whole factor.
#include <string>
#include <vector>

namespace engine {

class ScreenCapture {
public:
    // A factor below 1 counts as 1; one that makes a side longer than kMaxSide
    // is refused. Missing folders on the way are made. Failures are logged;
    // the game goes on.
    static bool CaptureScreenshot(const std::string& path, int superSize = 1);
    static constexpr int kMaxSide = 16384;

    struct Capture {
        std::string path;
        int superSize = 1;
        int width = 0;
        int height = 0;
        bool written = false;
    };
    static const std::vector<Capture>& captures();
    static void Reset();
};

}  // namespace engine
