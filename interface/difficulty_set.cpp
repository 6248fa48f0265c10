/*
 * Sets the dropdown from the stored integer when the component wakes, or to 1 where nothing is
 * stored, and stores each value that arrives through SetNewDiff.
 */
#include "interface/difficulty_set.h"

#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/settings_widget.h"

namespace korvane {

KV_REGISTER(DifficultySet) { t.Method(interface_messages::kSetNewDiff, &DifficultySet::SetNewDiff); }

void DifficultySet::Awake() {
    if (auto* dropdown = FindSettingsWidget(*this, ddwn, "DifficultySet"))
        dropdown->SetValue(engine::Prefs::GetInt(kKey, kDefault));
}

void DifficultySet::SetNewDiff(int val) { engine::Prefs::SetInt(kKey, val); }

}  // namespace korvane
