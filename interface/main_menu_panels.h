#pragma once
// Showing and hiding the main menu's panels and buttons, which the scene may lack.
#include <string_view>

#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace korvane::menu_panels {

// A missing panel is logged and skipped.
void Show(const engine::Ref<engine::Transform>& panel, bool on, std::string_view field);
void Show(const engine::Ref<engine::GameObject>& object, bool on, std::string_view field);

}  // namespace korvane::menu_panels
