/*
 * Adds the movement axes to the position of the picture in curImage once per Update, and does
 * nothing while that reference is empty.
 */
#include "interface/joystick_cursor.h"

#include "engine/input/input.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/transform.h"

namespace korvane {

KV_REGISTER(JoystickCursor) { t.Field("curImage", &JoystickCursor::curImage); }

void JoystickCursor::Update() {
    auto* image = curImage.TryGet();
    if (!image) return;
    engine::Transform* t = image->transform();
    // The step is per frame, not scaled by frame time: an axis at 0.5 moves the picture 5 pixels
    // each frame. z is unchanged.
    t->SetPosition(t->position() + engine::Vector3(engine::Input::GetAxis("Horizontal") * kPixelsPerFrame,
                                                   engine::Input::GetAxis("Vertical") * kPixelsPerFrame, 0));
}

}  // namespace korvane
