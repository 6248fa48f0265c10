/*
 * Keeps a slider and a stored float in step. On waking it stores 1.0 if the key is absent and
 * shows the stored value; later changes are saved through SetNewRes.
 */
#include "interface/resolution_set.h"

#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(ResolutionSet) { t.Method(interface_messages::kSetNewRes, &ResolutionSet::SetNewRes); }

void ResolutionSet::Awake() {
    if (!engine::Prefs::HasKey(kKey)) engine::Prefs::SetFloat(kKey, kDefault);
    if (auto* slider = FindSettingsWidget(*this, thisSlider, "ResolutionSet"))
        slider->SetValue(engine::Prefs::GetFloat(kKey, kDefault));
}

void ResolutionSet::SetNewRes(float val) { engine::Prefs::SetFloat(kKey, val); }

}  // namespace korvane
