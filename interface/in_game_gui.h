#pragma once
// The in-game interface. Only the log bar's text and the text look-up that
// the level controller uses are here so far.
#include <string>

#include "engine/scene/component.h"

namespace korvane {

class InGameGUI : public engine::Component {
    KV_COMPONENT(InGameGUI, engine::Component)
public:
    // What the log bar shows, how long, and whether as an important message.
    std::string logText;
    float logSeconds = 0;
    bool logImportant = false;

    void Awake() override;
    // Not built yet: the code itself, the last fallback of the look-up.
    virtual std::string GetMenuTranslatedString(const std::string& code) { return code; }
    virtual void LogMessage(const std::string& text, float seconds, bool important);
    // Not built yet: the level is reloaded by the death and level-change screens.
    virtual void RestartLevel() {}
    // HUD widgets; not built yet.
    virtual void UpdateHealthText() {}
    virtual void SetGrenadeGui(int /*count*/) {}
};

}  // namespace korvane
