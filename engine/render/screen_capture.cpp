/*
 * Builds a screenshot on the CPU from the image each camera last rendered. CaptureScreenshot
 * checks the size, starts from an opaque black picture, pastes the camera images in drawing order,
 * and hands the rows to WritePng. Finished attempts are kept in a static list until the engine
 * resets.
 */
#include "engine/render/screen_capture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <new>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {

std::vector<ScreenCapture::Capture>& Captures() {
    static std::vector<ScreenCapture::Capture> c;
    return c;
}

class CaptureSystem : public System {
public:
    void OnReset() override { ScreenCapture::Reset(); }
};

SystemRegistrar<CaptureSystem> registrar{SystemRank::Capture};

// Clamping first keeps the result within 0 to 255; 0.5 gives 127.5, which rounds to 128.
uint8_t Byte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

// Cameras in drawing order: lower depth first, scene order among equals.
std::vector<Camera*> DrawOrder() {
    auto cams = Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return cams;
}

}  // namespace

bool ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
    const int factor = std::max(1, superSize);
    // The product is taken in 64 bits because a large factor would overflow an int: 1280 x 2000000
    // is already too much.
    const int64_t wide = int64_t{Screen::width()} * factor;
    const int64_t high = int64_t{Screen::height()} * factor;
    KV_FAIL_IF(wide > kMaxSide || high > kMaxSide, false,
               "Screenshot {} not taken: {} times the screen is {}x{} pixels, more than {} a side", path, factor, wide,
               high, kMaxSide);
    const int w = static_cast<int>(wide);
    const int h = static_cast<int>(high);
    Capture record{path, factor, w, h, false};

    std::vector<uint8_t> rgba;
    try {
        // At the largest allowed size, 16384 x 16384, this asks for 1 GiB, so running out of
        // memory is handled as an ordinary failure.
        rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    } catch (const std::bad_alloc&) {
        Log::Error(fmt::format("Screenshot {} not taken: no memory for {}x{} pixels", path, w, h));
        return false;
    }
    // Sets every alpha byte, so parts of the screen that no camera covers come out opaque black.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    for (Camera* cam : DrawOrder()) {
        const RenderTexture& image = cam->lastImage();
        if (image.width() == 0 || image.height() == 0) continue;
        const Rect r = cam->pixelRect();
        // The corner is rounded to a whole screen pixel before scaling, so each image pixel
        // becomes a full block of factor x factor pixels.
        const int x0 = static_cast<int>(std::lround(r.x)) * factor;
        const int y0 = static_cast<int>(std::lround(r.y)) * factor;
        const int x1 = std::min(w, x0 + image.width() * factor);
        const int y1 = std::min(h, y0 + image.height() * factor);
        // The picture's bottom line, y = 0, lands in the last row, h - 1.
        for (int y = y0; y < y1; ++y) {
            // PNG rows run top down; ours bottom up.
            uint8_t* row = &rgba[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4];
            for (int x = x0; x < x1; ++x) {
                // Whole-number division repeats pixels: with factor 2 and x0 = 100, columns 100
                // and 101 both read image column 0.
                const Color c = image.GetPixel((x - x0) / factor, (y - y0) / factor);
                uint8_t* p = row + static_cast<size_t>(x) * 4;
                // Pixels are replaced, alpha included, not blended, so a later camera hides an
                // earlier one where they overlap.
                p[0] = Byte(c.r);
                p[1] = Byte(c.g);
                p[2] = Byte(c.b);
                p[3] = Byte(c.a);
            }
        }
    }

    std::error_code ec;
    const std::filesystem::path file(path);
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed write below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    record.written = WritePng(file, w, h, rgba, &error);
    if (!record.written) Log::Error(fmt::format("Screenshot {} could not be written: {}", path, error));
    // A failed write is recorded too, with written false; the refusals further up leave no record.
    Captures().push_back(record);
    return record.written;
}

const std::vector<ScreenCapture::Capture>& ScreenCapture::captures() { return Captures(); }
void ScreenCapture::Reset() { Captures().clear(); }

}  // namespace engine
