#pragma once
// Key codes as designer-set fields, by their names: "Space", "JoystickButton0"
// (or the input system's "space"). Include it where a component registers a
// KeyCode field.
#include <string>

#include "engine/input/key_code.h"
#include "engine/scene/field_codec.h"

namespace engine {

template <>
struct FieldCodec<KeyCode> {
    static bool Read(const Json& j, KeyCode& v, LoadContext&);
    static void Write(Json& out, const KeyCode& v, SaveContext&) { out = std::string(KeyCodeName(v)); }
    static std::string TypeName() { return "KeyCode"; }
};

}  // namespace engine
