#include "interface/inverse_mode_loader.h"

#include "engine/storage/key_value_store.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(InverseModeLoader) {}

// Absent, the toggle keeps the scene's state.
void InverseModeLoader::Start() {
    if (!engine::Prefs::HasKey(kKey)) return;
    if (auto* widget = FindSettingsWidget(*this, toggle, "InverseModeLoader"))
        widget->SetIsOn(engine::Prefs::GetInt(kKey) == 1);
}

}  // namespace korvane
