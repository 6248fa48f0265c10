/*
 * Applies the mouse axes to the object's own rotation once per frame, in the way `axes` selects.
 * The yaw-only mode adds a smoothed step to the current rotation; the other two write the angles
 * outright from rotationY, which holds the pitch between frames. Start hides the cursor and stops
 * physics from turning the body.
 */
#include "player/mouse_look_interpolated.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/transform.h"

KV_ENUM_NAMES(korvane::MouseLookInterpolated::RotationAxes,
              {korvane::MouseLookInterpolated::RotationAxes::MouseXAndY, "MouseXAndY"},
              {korvane::MouseLookInterpolated::RotationAxes::MouseX, "MouseX"},
              {korvane::MouseLookInterpolated::RotationAxes::MouseY, "MouseY"})

namespace korvane {

using engine::Vector3;

namespace {
constexpr std::string_view kMouseX = "Mouse X";
constexpr std::string_view kMouseY = "Mouse Y";
}  // namespace

KV_REGISTER(MouseLookInterpolated) {
    t.Field("axes", &MouseLookInterpolated::axes)
        .Field("sensitivityX", &MouseLookInterpolated::sensitivityX)
        .Field("sensitivityY", &MouseLookInterpolated::sensitivityY)
        .Field("minimumY", &MouseLookInterpolated::minimumY)
        .Field("maximumY", &MouseLookInterpolated::maximumY);
}

void MouseLookInterpolated::Start() {
    // Otherwise collisions could spin the body against the mouse.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
    engine::Cursor::SetVisible(false);
}

void MouseLookInterpolated::Update() {
    engine::Transform* self = transform();
    switch (axes) {
        case RotationAxes::MouseX: {
            float wanted = engine::Input::GetAxis(kMouseX) * sensitivityX;
            // Closes a share of the gap equal to the frame time: with a wanted step of 15, a 0.02
            // s frame moves it from 0 to 0.3. The object thus keeps turning for a while after the
            // mouse stops.
            lastRotationX += (wanted - lastRotationX) * std::min(1.0f, engine::Time::deltaTime());
            self->Rotate(Vector3(0, 1, 0), lastRotationX, engine::Space::Self);
            break;
        }
        case RotationAxes::MouseXAndY: {
            float yaw = self->localEulerAngles().y + engine::Input::GetAxis(kMouseX) * sensitivityX;
            // Pitch is accumulated here instead of being read back, so the clamp works on a signed
            // angle. It starts at 0, so the first frame replaces the pitch the object had.
            rotationY = std::clamp(rotationY + engine::Input::GetAxis(kMouseY) * sensitivityY, minimumY, maximumY);
            self->SetLocalEulerAngles(Vector3(-rotationY, yaw, 0));
            break;
        }
        case RotationAxes::MouseY: {
            rotationY = std::clamp(rotationY + engine::Input::GetAxis(kMouseY) * sensitivityY, minimumY, maximumY);
            self->SetLocalEulerAngles(Vector3(-rotationY, self->localEulerAngles().y, 0));
            break;
        }
    }
}

}  // namespace korvane
