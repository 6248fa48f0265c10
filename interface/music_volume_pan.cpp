#include "interface/music_volume_pan.h"

#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(MusicVolumePan) { t.Method(interface_messages::kSetNewVolume, &MusicVolumePan::SetNewVolume); }

void MusicVolumePan::Start() {
    if (!engine::Prefs::HasKey(kKey)) engine::Prefs::SetFloat(kKey, kDefault);
    if (auto* slider = FindSettingsWidget(*this, thisSlider, "MusicVolumePan"))
        slider->SetValue(engine::Prefs::GetFloat(kKey, kDefault));
}

// Heard from the next level start, when the level music reads it.
void MusicVolumePan::SetNewVolume(float vol) { engine::Prefs::SetFloat(kKey, vol); }

}  // namespace korvane
