#include "interface/fps_mode_loader.h"

#include "engine/storage/key_value_store.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(FPSModeLoader) {}

// Absent, the toggle keeps the scene's state.
void FPSModeLoader::Start() {
    if (!engine::Prefs::HasKey(kKey)) return;
    if (auto* widget = FindSettingsWidget(*this, toggle, "FPSModeLoader"))
        widget->SetIsOn(engine::Prefs::GetInt(kKey) == 1);
}

}  // namespace korvane
