#include "engine/input/key_code_field.h"

namespace engine {

bool FieldCodec<KeyCode>::Read(const Json& j, KeyCode& v, LoadContext&) {
    if (!j.is_string()) return false;
    const auto& name = j.get_ref<const std::string&>();
    KeyCode key = ParseKeyCode(name);
    if (key == KeyCode::None && name != "None") return false;  // an unknown name keeps the default
    v = key;
    return true;
}

}  // namespace engine
