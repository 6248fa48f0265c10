#pragma once
// One control of the input controller: its keyboard key, its gamepad button
// or named axis, and the widget whose screen rectangle is its touch zone.
#include <string>

#include "engine/input/key_code.h"
#include "engine/input/key_code_field.h"
#include "engine/scene/object.h"
#include "engine/scene/record.h"
#include "engine/ui/rect_transform.h"

namespace korvane {

struct ControlMapping {
    engine::KeyCode keyboardKey = engine::KeyCode::None;
    engine::KeyCode joystickKey = engine::KeyCode::None;
    engine::Ref<engine::RectTransform> buttonRect;
    std::string buttonAxis;  // when not empty it stands in for joystickKey
};

// A control with only its keyboard key set, for the layout's defaults.
inline ControlMapping KeyboardControl(engine::KeyCode key) {
    ControlMapping control;
    control.keyboardKey = key;
    return control;
}

KV_RECORD(ControlMapping) {
    r.Field("keyboardKey", &ControlMapping::keyboardKey)
        .Field("joystickKey", &ControlMapping::joystickKey)
        .Field("buttonRect", &ControlMapping::buttonRect)
        .Field("buttonAxis", &ControlMapping::buttonAxis);
}

}  // namespace korvane
