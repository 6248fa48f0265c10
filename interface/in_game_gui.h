#pragma once
// The in-game interface on "_global": HUD, log and message bars, screen
// overlays, boss bar, arena widgets and game time (pause, bullet time). One
// class split by concern:
//   in_game_gui.cpp              creation, start, the frame step, widget look-ups
//   in_game_gui_hud.cpp          crosshair, weapon, grenade and health widgets, boss bar, arena widgets
//   in_game_gui_bars.cpp         log bar and message bar
//   in_game_gui_effects.cpp      blood, heal, damage ring, blackout, fades
//   in_game_gui_time.cpp         pause time scale and bullet time
//   in_game_gui_translation.cpp  text look-ups
// Every widget is found by a fixed path below "/_global"; a missing one is
// logged once and the operations that draw on it do nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/timer.h"
#include "engine/anim/animation.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/ui/graphic.h"
// The registration reads these names; a type derived elsewhere registers it
// during its own file's start-up, so they must be set up there first.
#include "interface/interface_messages.h"

namespace engine {
class AudioClip;
class AudioSource;
class Slider;
class Sprite;
class Toggle;
}  // namespace engine

namespace korvane {

class CutsceneManager;
class LevelControl;
class OrvikGamepad;
class SplashScreen;

class InGameGUI : public engine::Component {
    KV_COMPONENT(InGameGUI, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<InGameGUI>;

    // Time scales and physics steps of normal play, pause and bullet time.
    static constexpr float kNormalTimeScale = 1;
    static constexpr float kNormalPhysicsStep = 0.02f;
    static constexpr float kPauseTimeScale = 0.01f;
    static constexpr float kPausePhysicsStep = 0.001f;
    static constexpr float kBulletTimeScale = 0.1f;
    static constexpr float kBulletTimeGap = 30;

    engine::Vector2 originalScreenSize{0, 0};

    // HUD.
    engine::Ref<engine::Transform> cross;
    engine::Ref<engine::Image> crossGui;  // the weapon controller recolours it while aiming
    engine::Ref<engine::Transform> screenBlood;
    engine::Ref<engine::Image> screenBloodGui;
    engine::Ref<engine::Image> blackScreenGui;
    bool blackout = false;
    bool screenBloodIsUpdating = false;
    bool lockScreenBlood = false;  // held by the player's health while it is critical
    engine::Ref<engine::Image> damageRing;
    engine::Vector3 damageSourcePosition{0, 0, 0};
    engine::Ref<engine::Transform> playerCameraTransform;
    bool updateDamageRing = false;
    Timer damageRingTimer;
    float damageRingShowTime = 2;
    engine::Ref<engine::Transform> weaponIcon;  // a level trigger activates it with the first weapon
    engine::Ref<engine::Transform> weaponIconText;
    engine::Ref<engine::Image> weaponIconGui;
    engine::Ref<engine::Text> weaponIconTextGui;
    engine::Ref<engine::Transform> menuButton;
    engine::Ref<engine::Image> menuButtonGui;
    Timer menuButtonBlinkTimer;
    bool blink = false;  // the menu button blinks for a new phone entry
    engine::Ref<engine::Transform> grenadeIcon;
    engine::Ref<engine::Transform> grenadeIconText;
    engine::Ref<engine::Image> grenadeIconGui;
    engine::Ref<engine::Text> grenadeIconTextGui;
    bool updateTextBlink = false;
    Timer blinkTextTimer;
    engine::Ref<engine::Transform> healthBack;
    engine::Ref<engine::Image> healthBackGui;
    engine::Sprite* healthSimpleTexture = nullptr;  // designer-set
    engine::Sprite* healthPackTexture = nullptr;    // designer-set
    engine::Ref<engine::Transform> healthText;
    engine::Ref<engine::Text> healthTextGui;
    engine::Ref<engine::Transform> screenHeal;
    engine::Ref<engine::Image> screenHealGui;
    bool screenHealIsUpdating = false;
    engine::Ref<engine::Image> bossHealth;
    engine::Ref<engine::Transform> bossPanel;

    // Message bar and log bar.
    engine::Ref<engine::Transform> messageBar;
    engine::Ref<engine::Transform> messageText;
    engine::Ref<engine::Text> messageTextGui;
    bool logIsUpdating = true;
    engine::Ref<engine::Transform> logBar;
    engine::Ref<engine::Image> logBarGui;
    engine::Ref<engine::Animation> logBarAnimation;
    engine::Ref<engine::Transform> logMessage;
    engine::Ref<engine::Text> logMessageGui;
    float logSpeed = 0.3f;  // length of the current fade phase
    float logTextTime = 1;  // how long the line is held
    Timer logTimer;
    bool importantMessage = false;
    VoidFunction logAction;

    // Neighbours.
    engine::Ref<OrvikGamepad> joystick;
    engine::Ref<LevelControl> levelControl;  // cutscene and turret scripts read it
    engine::Ref<engine::Transform> guiHolder;
    static engine::Ref<engine::Transform> guiHolderStatic;

    bool pauseStatus = false;  // the input controller reads it
    // The language of level texts, fixed for this level's interface.
    std::string chosenLanguage = "English";

    // Screen fade.
    Timer fadeTimer;
    bool updateFading = false;
    float from = 0, to = 0;
    float fadeTime = 2;

    Timer lastBulletTimeTimer;  // never reset at creation: the first gap counts from program start

    // Arena log, statistics and wave banner (arena scenes only).
    engine::Ref<engine::Transform> messageHolder;
    static std::vector<engine::Ref<engine::Animation>> mesAnimations;
    static int lastMessage;  // kept across scenes: the next arena goes on with the rotation
    static engine::Ref<engine::Transform> arenaStats;
    static engine::Ref<engine::Text> cacheText, enemyLeftText, waveText;
    static engine::Ref<engine::Image> expBar;
    static engine::Ref<engine::Text> waveMessage;
    static engine::Ref<engine::Animation> waveMesAni;

    // Steps.
    void Awake() override;
    void Start() override;
    void Update() override;

    // Creation and set-up (in_game_gui.cpp).
    virtual void SetQualitySettings();
    virtual void SetQualityTo(int level);
    virtual void StoreAndLoadScreenRes();
    virtual void SetNewFPS(int val);
    virtual void SetGuiToScreenSize();
    virtual void SetupWeaponGui();
    virtual void SetupTextGui();

    // HUD (in_game_gui_hud.cpp).
    virtual void ShowCross();
    virtual void HideCross();
    virtual void SetNewWeaponIcon(engine::Sprite* newTexture);
    virtual void SetWeaponBulletText(int mag, int all);
    virtual void SetWeaponBulletTextInfinite(int mag);
    virtual void SetGrenadeGui(int val);
    virtual void SetHealthPack(bool val);
    virtual void UpdateHealthText(float val);
    virtual void BlinkFindCoverText();
    virtual void BlinkingText();
    virtual void StopBlinkingText();
    static void HideGui(bool val);
    virtual void SetBossHealthBar(engine::Sprite* face, const std::string& bName);
    virtual void UpdateBossHealth(float bHealth);
    virtual void HideBossHealthBar();
    virtual void SetUpArenaLog();
    virtual void SetUpArenaStats();
    virtual void LoadArenaStats();
    static void UpdateArenaStats();
    static void ArenaMessage(const std::string& message);
    static void MakeWaveMessage(const std::string& mes, int type);

    // Log bar and message bar (in_game_gui_bars.cpp).
    virtual void LogMessage(const std::string& message, float time, bool importance);
    virtual void ShowLog();
    virtual void ShowingLog();
    virtual void ShowingMessage();
    virtual void HidingMessage();
    virtual void HidingLog();
    virtual void SetMessageText(const std::string& text);
    virtual void DisableMessage();

    // Overlays and fades (in_game_gui_effects.cpp).
    virtual void ShowScreenBlood();
    virtual void UpdateScreenBlood();
    virtual void ShowScreenHeal();
    virtual void UpdateScreenHeal();
    virtual void ShowDamageRing(const engine::Vector3& sourcePos);
    virtual void CalculateDamageRing();
    virtual void BlackOutTheScreen();
    virtual void ScreenFadeIn(float time);
    virtual void ScreenFadeOut(float time);
    virtual void FadingScreen();

    // Game time (in_game_gui_time.cpp).
    virtual void SetPause(bool val);
    virtual void BulletTime(float btime);
    virtual void ForcedBulletTime(float btime);
    virtual void EndBulletTime();

    // Translation (in_game_gui_translation.cpp).
    virtual std::string GetMenuTranslatedString(const std::string& code);
    // nullopt when the level table has no such code: level texts have no fallback.
    virtual std::optional<std::string> GetTranslatedStringByLevel(const std::string& code);
    virtual void TranslateAllMenus();

    // ---- Pause menu, phone, diary, death, win, level changes and loading
    //      screens (in_game_gui_menu.cpp, in_game_gui_scenes.cpp) ----
    // Menu widgets below "/_global/Menu Canvas", found by SetMenuVariables.
    engine::Ref<engine::GameObject> menuCanvas, mainPanel, settingsPanel, debugPanel, notesPanel, smsPanel;
    engine::Ref<engine::Transform> menuDescriptions, objectivesScroll, messagesScroll;
    engine::Ref<engine::Slider> lookSlider, aimSlider;
    engine::Ref<engine::Toggle> autoloadSwitch;
    engine::Ref<engine::GameObject> diaryPanel;
    engine::Ref<engine::Image> diaryPic;
    engine::Ref<engine::Transform> diaryContent, skipButton;
    engine::Ref<engine::GameObject> deathPanel, arenaEndPanel;
    // The menu button's two designer-set pictures.
    engine::Sprite* menuNotesTexture = nullptr;
    engine::Sprite* menuSmsTexture = nullptr;
    bool showSms = false;  // a new entry has not been seen yet
    engine::Ref<engine::AudioSource> audioSrc;
    engine::AudioClip* notificationSound = nullptr;  // designer-set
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

public:
    // ---- end of pause menu and scenes ----

    // --- Settings operations (in_game_gui_settings.cpp) ---
    bool vrMode = false;  // designer-set: this level always starts in the split-screen view
    static bool vr;       // the split-screen view is on in this level
    engine::Ref<engine::Transform> rightCameraTransform;
    bool inFPSMode = false;  // the first-person camera is on; the start step reads "fpsmode"
    virtual void ConfigureVR();
    virtual void TurnVR();
    virtual void TurnTriggerMode(bool val);
    virtual void TurnFPSMode();
    virtual void TurnYInverse(bool val);
    // The fields and listeners above, added to the interface's registration.
    static void RegisterSettings(engine::TypeBuilder<InGameGUI>& t);
    // --- end of settings operations ---

    static void ResetSceneStatics();
    static void ResetRunStatics();

protected:
    // The object at `path` ("/_global/..." or relative to `below`); none, logged
    // once per path, when the scene lacks it.
    engine::GameObject* FindWidget(std::string_view path, engine::Transform* below = nullptr) const;
    // The component of type T on the object at `path`; none, logged once, when either is missing.
    template <class T>
    T* FindWidgetPart(std::string_view path, engine::Transform* below = nullptr) const;
    // Writes only the alpha of a graphic's colour; nothing when it is missing.
    static void SetAlpha(engine::Graphic* graphic, float alpha);
    // Both the object and its part of type T at `path`, each none when missing.
    template <class T>
    void TakeWidget(std::string_view path, engine::Ref<engine::Transform>& object, engine::Ref<T>& part) const;
    static float Alpha(const engine::Graphic* graphic);
    // Lowers an overlay's alpha by its fade rate; false, at alpha 0, once it is below `goneBelow`.
    static bool FadeOverlay(engine::Graphic* overlay, float goneBelow);
    static void ReportMissingPart(std::string_view path, const std::string& typeName);
};

template <class T>
T* InGameGUI::FindWidgetPart(std::string_view path, engine::Transform* below) const {
    engine::GameObject* go = FindWidget(path, below);
    if (!go) return nullptr;
    T* part = go->GetComponent<T>();
    if (!part) ReportMissingPart(path, T::StaticType().name());
    return part;
}

template <class T>
void InGameGUI::TakeWidget(std::string_view path, engine::Ref<engine::Transform>& object, engine::Ref<T>& part) const {
    engine::GameObject* go = FindWidget(path);
    object = go ? go->transform() : nullptr;
    T* found = go ? go->GetComponent<T>() : nullptr;
    if (go && !found) ReportMissingPart(path, T::StaticType().name());
    part = found;
}

}  // namespace korvane
