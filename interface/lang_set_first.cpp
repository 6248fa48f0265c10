#include "interface/lang_set_first.h"

#include "interface/interface_messages.h"
#include "interface/languages.h"

namespace korvane {

// SetNewLang is the dropdown's value-changed listener, bound in scene data.
KV_REGISTER(LangSetFirst) { t.Method(interface_messages::kSetNewLang, &LangSetFirst::SetNewLang); }

void LangSetFirst::Awake() { ddwn = GetComponent<engine::Dropdown>(); }

// No guard here: this panel selects nothing by itself at creation.
void LangSetFirst::SetNewLang(int lng) { StoreChosenLanguage(ddwn.TryGet(), lng, "LangSetFirst"); }

}  // namespace korvane
