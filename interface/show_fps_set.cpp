/*
 * Loads a stored on/off setting into its toggle and saves changes. The bool is kept as an int, 1
 * or 0, and a missing key is first written as 0, so the toggle starts off.
 */
#include "interface/show_fps_set.h"

#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(ShowFpsSet) { t.Method(interface_messages::kSetLimit, &ShowFpsSet::SetLimit); }

void ShowFpsSet::Awake() {
    if (!engine::Prefs::HasKey(kKey)) engine::Prefs::SetInt(kKey, 0);
    if (auto* toggle = FindSettingsWidget(*this, thisToggle, "ShowFpsSet"))
        toggle->SetIsOn(engine::Prefs::GetInt(kKey, 0) != 0);
}

void ShowFpsSet::SetLimit(bool val) { engine::Prefs::SetInt(kKey, val ? 1 : 0); }

}  // namespace korvane
