#include "interface/trigger_mode_loader.h"

#include "engine/storage/key_value_store.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(TriggerModeLoader) {}

// The trigger is on unless switched off: only a stored 0 changes the scene's state.
void TriggerModeLoader::Start() {
    if (!engine::Prefs::HasKey(kKey) || engine::Prefs::GetInt(kKey, 1) != 0) return;
    if (auto* widget = FindSettingsWidget(*this, toggle, "TriggerModeLoader")) widget->SetIsOn(false);
}

}  // namespace korvane
