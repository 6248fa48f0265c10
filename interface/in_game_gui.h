#pragma once
// The in-game interface. One class split by concern over several files:
// in_game_gui_translation.cpp holds the text look-ups. Only the log bar's
// text, the look-ups and the crosshair are here so far.
#include <optional>
#include <string>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/sprite.h"
#include "engine/scene/routine.h"

namespace korvane {

class LevelControl;

class InGameGUI : public engine::Component {
    KV_COMPONENT(InGameGUI, engine::Component)
public:
    // What the log bar shows, how long, and whether as an important message.
    std::string logText;
    float logSeconds = 0;
    bool logImportant = false;
    // The language of level texts, fixed for this level's interface.
    std::string chosenLanguage = "English";
    // The level controller on the same object: its codename names the level tables.
    engine::Ref<LevelControl> levelControl;
    bool crossShown = false;  // stands for the crosshair widget until the HUD exists
    engine::Color crossColor{1, 1, 1, 1};  // stands for the crosshair image's colour
    // Stand for the message bar and the health button until the HUD exists.
    std::string messageText;
    bool messageShown = false;
    bool healthPackShown = false;

    void Awake() override;
    void Start() override;
    virtual void LogMessage(const std::string& text, float seconds, bool important);
    // Not built yet: the level is reloaded by the death and level-change screens.
    virtual void RestartLevel() {}
    // HUD widgets; not built yet.
    virtual void UpdateHealthText() {}
    virtual void SetGrenadeGui(int /*count*/) {}
    virtual void SetHealthPack(bool val) { healthPackShown = val; }
    virtual void SetMessageText(const std::string& text) {
        messageShown = true;
        messageText = text;
    }
    virtual void DisableMessage() {
        messageShown = false;
        messageText.clear();
    }
    // The weapon button: its icon and "mag/all" or "mag" alone.
    engine::Sprite* weaponIcon = nullptr;
    std::string weaponBulletText;
    virtual void SetNewWeaponIcon(engine::Sprite* icon) { weaponIcon = icon; }
    virtual void SetWeaponBulletText(int mag, int all);
    virtual void SetWeaponBulletTextInfinite(int mag) { weaponBulletText = std::to_string(mag); }
    // What the player's health shows and asks for; not built yet.
    bool lockScreenBlood = false;  // keeps the screen blood from fading
    virtual void UpdateHealthText(float /*health*/) {}
    virtual void ShowDamageRing(const engine::Vector3& /*attacker*/) {}
    virtual void ShowScreenBlood() {}
    virtual void ShowScreenHeal() {}
    virtual void BlinkFindCoverText() {}
    virtual void StopBlinkingText() {}
    virtual void BulletTime(float /*realSeconds*/) {}
    // Run as a routine of the caller: blackout, death panel, reload.
    virtual engine::Routine SetDeathScreen();

    // Translation (in_game_gui_translation.cpp).
    virtual std::string GetMenuTranslatedString(const std::string& code);
    // nullopt when the level table has no such code: level texts have no fallback.
    virtual std::optional<std::string> GetTranslatedStringByLevel(const std::string& code);
    virtual void TranslateAllMenus();
    virtual void ShowCross() { crossShown = true; }
    virtual void HideCross() { crossShown = false; }
};

}  // namespace korvane
