/*
 * Sets the slider to the stored look sensitivity at start, or to 2 when none is stored, and stores
 * each value passed to the listener.
 */
#include "interface/look_sens_set.h"

#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/settings_widget.h"

namespace korvane {

// Scene data binds the listener by this name.
KV_REGISTER(LookSensSet) { t.Method(interface_messages::kSetNewValue, &LookSensSet::SetNewValue); }

void LookSensSet::Start() {
    if (auto* slider = FindSettingsWidget(*this, thisSlider, "LookSensSet"))
        slider->SetValue(engine::Prefs::GetFloat(kKey, kDefault));
}

void LookSensSet::SetNewValue(float val) { engine::Prefs::SetFloat(kKey, val); }

}  // namespace korvane
