/*
 * Puts the stored sensitivity on the slider at start, or 1.0 where none is stored, and writes each
 * value given to SetNewValue back under the same key.
 */
#include "interface/aim_sens_set.h"

#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(AimSensSet) { t.Method(interface_messages::kSetNewValue, &AimSensSet::SetNewValue); }

void AimSensSet::Start() {
    if (auto* slider = FindSettingsWidget(*this, thisSlider, "AimSensSet"))
        slider->SetValue(engine::Prefs::GetFloat(kKey, kDefault));
}

void AimSensSet::SetNewValue(float val) { engine::Prefs::SetFloat(kKey, val); }

}  // namespace korvane
