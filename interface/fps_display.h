#pragma once
// The frame-time overlay: a smoothed frame time and the frames a second it
// stands for, in the top-left corner, while "ShowFPS" was 1 when the scene began.
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace korvane {

class FPSDisplay : public engine::Component {
    KV_COMPONENT(FPSDisplay, engine::Component)
public:
    static constexpr const char* kShowKey = "ShowFPS";

    engine::Font* usedFont = nullptr;
    bool show = false;
    float deltaTime = 0;

    void Awake() override;
    void Update() override;
    void OnGUI() override;

    // "16.7 ms (60 fps)": both rounded half away from zero.
    static std::string FormatFrameTime(float deltaTime);
};

}  // namespace korvane
