#include "interface/lang_set.h"

#include "engine/base/log.h"
#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/languages.h"

namespace korvane {

// SetNewLang is the dropdown's value-changed listener, bound in scene data.
KV_REGISTER(LangSet) { t.Method(interface_messages::kSetNewLang, &LangSet::SetNewLang); }

void LangSet::Awake() {
    ddwn = GetComponent<engine::Dropdown>();
    setTimer.Reset();
    if (!ddwn) {
        engine::Log::Error("LangSet: no dropdown beside it");
        return;
    }
    if (!engine::Prefs::HasKey(kLanguageKey)) {
        ddwn->SetValue(0);
        return;
    }
    // A name outside the seven leaves the scene's own selection.
    if (int position = LanguagePosition(StoredLanguage()); position >= 0) ddwn->SetValue(position);
}

void LangSet::SetNewLang(int lng) {
    // The panel's own selection at creation must not store or reload.
    if (setTimer.Seconds() <= 1.0f) return;
    StoreChosenLanguage(ddwn.TryGet(), lng, "LangSet");
}

}  // namespace korvane
