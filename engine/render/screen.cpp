/*
 * Holds the screen and quality settings in two static records that the public functions read and
 * change. Both SetResolution and SetSize go through Resize, which raises the version on a real
 * change of size; only SetResolution also records a request. An engine reset restores the defaults
 * and drops the recorded requests.
 */
#include "engine/render/screen.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {

struct ScreenState {
    int width = 1280;
    int height = 800;
    float dpi = 0.0f;
    bool fullScreen = true;
    uint64_t version = 1;
    std::vector<Screen::ResolutionRequest> requests;
};

struct QualityState {
    int level = 1;
    std::vector<QualitySettings::LevelRequest> requests;
};

// Built on first use, so it is ready even for a call made during static initialisation.
ScreenState& SS() {
    static ScreenState s;
    return s;
}

QualityState& QS() {
    static QualityState s;
    return s;
}

void Resize(int width, int height) {
    auto& s = SS();
    // An unchanged size keeps the version, which spares canvases a needless layout.
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    ++s.version;
}

class ScreenSystem : public System {
public:
    void OnReset() override {
        Screen::Reset();
        QualitySettings::Reset();
    }
};

SystemRegistrar<ScreenSystem> registrar{SystemRank::Screen};

}  // namespace

int Screen::width() { return SS().width; }
int Screen::height() { return SS().height; }
float Screen::dpi() { return SS().dpi; }
bool Screen::fullScreen() { return SS().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    KV_FAIL_IF(width < 1 || height < 1, , "refused resolution {} x {}", width, height);
    // Recorded even when the size is already the current one.
    SS().requests.push_back({width, height, fullScreen});
    SS().fullScreen = fullScreen;
    Resize(width, height);
}

void Screen::SetFullScreen(bool fullScreen) { SS().fullScreen = fullScreen; }
const std::vector<Screen::ResolutionRequest>& Screen::resolutionRequests() { return SS().requests; }

void Screen::SetSize(int width, int height) {
    KV_FAIL_IF(width < 1 || height < 1, , "refused screen size {} x {}", width, height);
    Resize(width, height);
}

// A negative density is stored as 0, which means unknown.
void Screen::SetDpi(float dpi) { SS().dpi = std::max(0.0f, dpi); }
uint64_t Screen::version() { return SS().version; }

void Screen::Reset() {
    // A fresh state would put the version back to 1, a number a canvas may already have seen.
    // Carrying it over and adding one, say from 7 to 8, makes the reset show as a change.
    const uint64_t version = SS().version;
    SS() = ScreenState{};
    SS().version = version + 1;
}

int QualitySettings::GetQualityLevel() { return QS().level; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    // With six names the last level is 5, so 9 becomes 5 and -2 becomes 0.
    const int last = static_cast<int>(names().size()) - 1;
    if (level < 0 || level > last) {
        Log::Warning(fmt::format("Quality level {} does not exist; using {}", level, std::clamp(level, 0, last)));
        level = std::clamp(level, 0, last);
    }
    QS().level = level;
    // The request holds the level after clamping, not the one asked for.
    QS().requests.push_back({level, applyExpensiveChanges});
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> names{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    return names;
}

const std::vector<QualitySettings::LevelRequest>& QualitySettings::requests() { return QS().requests; }
void QualitySettings::Reset() { QS() = QualityState{}; }

}  // namespace engine
