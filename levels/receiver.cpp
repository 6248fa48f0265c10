/*
 * Turns a position into a colour from the probes, eases lastColor towards it and writes the result
 * to the ScreenColor that Start looked up. lastColor carries the fade from one frame to the next
 * and starts at zero in all four channels, so the tint grows in from there.
 */
#include "levels/receiver.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/math/color.h"
#include "engine/scene/field_codec.h"
#include "levels/color_probe_controller.h"
#include "levels/screen_color.h"

namespace korvane {

KV_REGISTER(Receiver) {
    t.Field("auto", &Receiver::auto_)
        .Field("fadeSpeed", &Receiver::fadeSpeed)
        .Field("color", &Receiver::color)
        .Field("trackingObject", &Receiver::trackingObject);
}

void Receiver::Start() { screenColor = GetComponent<ScreenColor>(); }

void Receiver::Update() {
    if (!auto_) {
        // Developer key: the tint here, for a look in the inspector.
        if (engine::Input::GetKeyDown(engine::KeyCode::F))
            color = ColorProbeController::GetColor(transform()->position(), maxDistance, baseColor, invalidColor);
        // Leaves before the screen tint is touched, so the key changes only the color field.
        return;
    }
    engine::Transform* tracked = trackingObject.TryGet();
    const engine::Vector3 point = tracked ? tracked->position() : transform()->position();
    color = ColorProbeController::GetColor(point, maxDistance, baseColor, invalidColor);
    // At the default speed a frame of 0.02 seconds closes 0.03 of the remaining gap. The clamp
    // keeps a long frame from overshooting the target, as this lerp has no limit of its own.
    lastColor = engine::LerpUnclamped(lastColor, color, std::clamp(engine::Time::deltaTime() * fadeSpeed, 0.0f, 1.0f));
    ScreenColor* effect = screenColor.TryGet();
    KV_WARN_ONCE_IF(!effect, "Receiver {} has no ScreenColor beside it; the tint goes nowhere", name());
    if (effect) effect->mainColor = lastColor;
}

}  // namespace korvane
