/*
 * Ties a slider to a stored float whose key depends on the axis field, so instances set to
 * different axes keep separate values; the slider is filled at start and SetNewValue writes back.
 */
#include "interface/aim_offset_loader.h"

#include "engine/scene/field_codec.h"
#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(AimOffsetLoader) {
    t.Field("axis", &AimOffsetLoader::axis).Method(interface_messages::kSetNewValue, &AimOffsetLoader::SetNewValue);
}

// Absent, the button keeps its place: nothing is stored.
void AimOffsetLoader::Start() {
    if (auto* slider = FindSettingsWidget(*this, thisSlider, "AimOffsetLoader"))
        slider->SetValue(engine::Prefs::GetFloat(Key(), 0.0f));
}

void AimOffsetLoader::SetNewValue(float val) { engine::Prefs::SetFloat(Key(), val); }

}  // namespace korvane
