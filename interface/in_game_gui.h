#pragma once
// The in-game interface. One class split by concern over several files:
// in_game_gui_translation.cpp holds the text look-ups. Only the log bar's
// text, the look-ups and the crosshair are here so far.
#include <optional>
#include <string>

#include "core/timer.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/sprite.h"
#include "interface/interface_messages.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Slider;
class Sprite;
class Toggle;
class Transform;
}  // namespace engine

namespace korvane {

class CutsceneManager;
class LevelControl;
class OrvikGamepad;
class SplashScreen;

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

    // Translation (in_game_gui_translation.cpp).
    virtual std::string GetMenuTranslatedString(const std::string& code);
    // nullopt when the level table has no such code: level texts have no fallback.
    virtual std::optional<std::string> GetTranslatedStringByLevel(const std::string& code);
    virtual void TranslateAllMenus();
    virtual void ShowCross() { crossShown = true; }
    virtual void HideCross() { crossShown = false; }

    // --- Settings operations (in_game_gui_settings.cpp) ---
    bool vrMode = false;  // designer-set: this level always starts in the split-screen view
    static bool vr;       // the split-screen view is on in this level
    engine::Ref<engine::Transform> rightCameraTransform;
    bool inFPSMode = false;
    virtual void ConfigureVR();
    virtual void TurnVR();
    virtual void TurnTriggerMode(bool val);
    virtual void TurnFPSMode();
    virtual void TurnYInverse(bool val);
    // The fields and listeners above, added to the interface's registration.
    static void RegisterSettings(engine::TypeBuilder<InGameGUI>& t);
    // --- end of settings operations ---

    // ---- Pause menu, phone list, diary, death and level changes ----
    // (in_game_gui_menu.cpp and in_game_gui_scenes.cpp)
    // Stand-ins for the HUD's own members until the HUD is built here.
    bool pauseStatus = false;
    bool blackout = false;
    engine::Ref<engine::GameObject> blackScreenGui;
    virtual void SetPause(bool pause);
    virtual void HideBossHealthBar() {}
    // The HUD's per-frame step, only the menu's share: the menu key, the
    // blink and the skip key.
    void Update() override;

    // Menu widgets below "/_global/Menu Canvas", found by SetMenuVariables.
    engine::Ref<engine::GameObject> menuCanvas, mainPanel, settingsPanel, debugPanel, notesPanel, smsPanel;
    engine::Ref<engine::Transform> menuDescriptions, objectivesScroll, messagesScroll;
    engine::Ref<engine::Slider> lookSlider, aimSlider;
    engine::Ref<engine::Toggle> autoloadSwitch;
    engine::Ref<engine::GameObject> diaryPanel;
    engine::Ref<engine::Image> diaryPic;
    engine::Ref<engine::Transform> diaryContent, skipButton;
    engine::Ref<engine::GameObject> deathPanel, arenaEndPanel;
    // The menu button's image on the HUD and its two designer-set pictures.
    engine::Ref<engine::Image> menuButtonGui;
    Timer menuButtonBlinkTimer;
    engine::Sprite* menuNotesTexture = nullptr;
    engine::Sprite* menuSmsTexture = nullptr;
    bool showSms = false;  // a new entry has not been seen yet
    bool blink = false;
    engine::Ref<engine::AudioSource> audioSrc;
    engine::AudioClip* notificationSound = nullptr;  // designer-set
    engine::Ref<OrvikGamepad> joystick;
    // Scene changes: the level's loading screen and the build index it leads to.
    engine::Ref<SplashScreen> splash;
    int nextLevel = 0;
    engine::Ref<CutsceneManager> currentCutscene;

    virtual void OpenMenu();
    virtual void CloseMenu();
    void OnApplicationPause(bool appPaused) override;
    virtual void SetMenuVariables();
    virtual void UpdateValues();
    virtual void ShowSMSPanel();
    virtual void ShowSettingsPanel();
    virtual void ShowDebugPanel();
    virtual void HideAllPanels();
    virtual void BlinkMenuButton();
    virtual void StopBlinkMenuButton();
    virtual void AddNewSMS(const std::string& code, bool note);
    virtual void AddNewMMS(const std::string& code, engine::Sprite* pic);
    virtual void RemoveObjectiveByCode(const std::string& code);
    virtual void RemoveAllObjectives() {}  // the phone list keeps its entries
    virtual void RemoveAllMessages();

    virtual void RestartLevel();
    virtual void ActualRestart();
    virtual void LoadNextLevel(int next);
    virtual void ActualLoad();
    virtual void Quit();
    // Routines started by the caller on its own component: the 2 s wait is theirs.
    virtual engine::Routine SetDeathScreen();
    virtual engine::Routine SetWinScreen();
    virtual void SetSkipCutsceneButton(CutsceneManager* cutsceneManager);
    virtual void SkipCutscene();

private:
    // The phone entry's text: the level text with "***" as a line break.
    std::string PhoneText(const std::string& code);
    void PlaceNewEntry(engine::Transform* entry);
    // The halves of the death and arena-end screens, around their 2 s wait.
    void BlackOut();
    void ShowEndPanel(engine::GameObject* panel);
    SplashScreen* LoadingScreen();
    static void StoreArenaProgress();
    // ---- end of pause menu, phone list, diary, death and level changes ----
};

}  // namespace korvane
