#include "interface/quality_set.h"

#include "engine/render/screen.h"
#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(QualitySet) { t.Method(interface_messages::kSetQuality, &QualitySet::SetQuality); }

void QualitySet::Awake() {
    if (!engine::Prefs::HasKey(kKey)) engine::Prefs::SetInt(kKey, kDefault);
    const int level = engine::Prefs::GetInt(kKey, kDefault);
    engine::QualitySettings::SetQualityLevel(level, true);
    if (auto* toggle = FindSettingsWidget(*this, thisToggle, "QualitySet")) toggle->SetIsOn(level == 1);
}

void QualitySet::SetQuality(bool val) {
    const int level = val ? 1 : 0;
    engine::QualitySettings::SetQualityLevel(level, true);
    engine::Prefs::SetInt(kKey, level);
}

}  // namespace korvane
