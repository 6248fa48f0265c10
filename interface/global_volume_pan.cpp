/*
 * Fills the volume slider from the stored level when the scene starts, 1.0 if none is stored, and
 * on a new value sets the listener's volume and stores it for the next start.
 */
#include "interface/global_volume_pan.h"

#include "engine/audio/audio_listener.h"
#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(GlobalVolumePan) { t.Method(interface_messages::kSetNewVolume, &GlobalVolumePan::SetNewVolume); }

void GlobalVolumePan::Start() {
    if (auto* slider = FindSettingsWidget(*this, thisSlider, "GlobalVolumePan"))
        slider->SetValue(engine::Prefs::GetFloat(kKey, kDefault));
}

void GlobalVolumePan::SetNewVolume(float vol) {
    engine::AudioListener::SetVolume(vol);
    engine::Prefs::SetFloat(kKey, vol);
}

}  // namespace korvane
