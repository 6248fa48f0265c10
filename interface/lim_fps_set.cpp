#include "interface/lim_fps_set.h"

#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(LimFPSSet) { t.Method(interface_messages::kSetLimit, &LimFPSSet::SetLimit); }

void LimFPSSet::Awake() {
    if (!engine::Prefs::HasKey(kKey)) engine::Prefs::SetInt(kKey, kFull);
    if (auto* toggle = FindSettingsWidget(*this, thisToggle, "LimFPSSet"))
        toggle->SetIsOn(engine::Prefs::GetInt(kKey, kFull) == kLimited);
}

// Applied by the next level's interface, which reads the target at creation.
void LimFPSSet::SetLimit(bool val) { engine::Prefs::SetInt(kKey, val ? kLimited : kFull); }

}  // namespace korvane
