/*
 * Switches a menu panel or button on or off through its game object, and turns an unresolved
 * reference into a log line with the field's name, so callers need no check of their own.
 */
#include "interface/main_menu_panels.h"

#include "engine/base/log.h"

namespace korvane {

namespace menu_panels {

void Show(const engine::Ref<engine::Transform>& panel, bool on, std::string_view field) {
    engine::Transform* t = panel.TryGet();
    KV_FAIL_IF(!t, , "MainMenu: no {} in this scene; it is not {}", field, on ? "shown" : "hidden");
    t->gameObject()->SetActive(on);
}

void Show(const engine::Ref<engine::GameObject>& object, bool on, std::string_view field) {
    engine::GameObject* go = object.TryGet();
    KV_FAIL_IF(!go, , "MainMenu: no {} in this scene; it is not {}", field, on ? "shown" : "hidden");
    go->SetActive(on);
}

}  // namespace menu_panels

}  // namespace korvane
