/*
 * Creates the in-game interface, starts it and steps it every frame. Awake applies the stored
 * quality, screen size and frame rate settings and looks up the HUD widgets by path; Start then
 * fills them, since the player's health, the menus and the arena tables are read there. Update
 * runs whichever effects have their flag set, then handles the pause and cutscene-skip keys. The
 * effects, bars and menus themselves are implemented in the class's other files and work on the
 * references gathered here. A widget that was not found stays null, so code using these references
 * has to test them.
 */
#include "interface/in_game_gui.h"

#include <fmt/format.h>

#include "arena/arena_links.h"
#include "arena/arena_store.h"
#include "core/global.h"
#include "core/level_control.h"
#include "core/scene_params.h"
#include "core/statics_reset.h"
#include "engine/app/application.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/field_codec.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/sprite.h"
#include "interface/gamepad_helper.h"
#include "interface/get_translate.h"
#include "interface/interface_messages.h"
#include "interface/languages.h"
#include "interface/orvik_gamepad.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"

namespace korvane {

using engine::GameObject;
using engine::Image;
using engine::Prefs;
using engine::Text;
using engine::Transform;

engine::Ref<Transform> InGameGUI::guiHolderStatic;
std::vector<engine::Ref<engine::Animation>> InGameGUI::mesAnimations;
int InGameGUI::lastMessage = 0;
engine::Ref<Transform> InGameGUI::arenaStats;
engine::Ref<Text> InGameGUI::cacheText;
engine::Ref<Text> InGameGUI::enemyLeftText;
engine::Ref<Text> InGameGUI::waveText;
engine::Ref<Image> InGameGUI::expBar;
engine::Ref<Text> InGameGUI::waveMessage;
engine::Ref<engine::Animation> InGameGUI::waveMesAni;

namespace {
const StaticsReset kSceneStatics{&InGameGUI::ResetSceneStatics, StaticsLife::Scene};
const StaticsReset kRunStatics{&InGameGUI::ResetRunStatics, StaticsLife::Run};

constexpr const char* kQualityKey = "Quality";
// The spelling is part of the saved key: with another one, StoreAndLoadScreenRes would miss the
// stored size and record the current one instead.
constexpr const char* kOrigWidthKey = "OrigSceenWidth";
constexpr const char* kOrigHeightKey = "OrigSceenHeight";
constexpr const char* kLimFpsKey = "LimFPS";
constexpr int kDefaultQuality = 1;
constexpr int kDefaultFps = 60;

constexpr std::string_view kGuiHolderPath = "/_global/GuiCanvas/GuiHolder";
constexpr std::string_view kCrossPath = "/_global/GuiCanvas/GuiHolder/OnScreen/Cross";
constexpr std::string_view kScreenBloodPath = "/_global/GuiCanvas/GuiHolder/OnScreen/ScreenBlood";
constexpr std::string_view kScreenHealPath = "/_global/GuiCanvas/GuiHolder/OnScreen/ScreenHeal";
constexpr std::string_view kBlackoutPath = "/_global/GuiCanvas/Blackout";
// Relative to GuiHolder, unlike the full paths around it, so it has to be passed to the look-up
// together with the holder's transform.
constexpr std::string_view kDamageRingPath = "OnScreen/DamageRing";
constexpr std::string_view kPlayerCamera = "PlayerCamera";
constexpr std::string_view kWeaponIconPath = "/_global/GuiCanvas/GuiHolder/Controls/WeaponButton/WeaponIcon";
constexpr std::string_view kAmmoCountPath = "/_global/GuiCanvas/GuiHolder/Controls/WeaponButton/AmmoCount";
constexpr std::string_view kMenuButtonPath = "/_global/GuiCanvas/GuiHolder/Controls/MenuButton";
constexpr std::string_view kGrenadeIconPath = "/_global/GuiCanvas/GuiHolder/OnScreen/GrenadeIcon";
constexpr std::string_view kGrenadeTextPath = "/_global/GuiCanvas/GuiHolder/OnScreen/GrenadeIcon/GrenadeText";
constexpr std::string_view kHealthButtonPath = "/_global/GuiCanvas/GuiHolder/Controls/HealthButton";
constexpr std::string_view kHealthTextPath = "/_global/GuiCanvas/GuiHolder/Controls/HealthButton/HealthText";
constexpr std::string_view kMessageBarPath = "/_global/GuiCanvas/GuiHolder/OnScreen/MessageBar";
constexpr std::string_view kMessageTextPath = "/_global/GuiCanvas/GuiHolder/OnScreen/MessageBar/MessageText";
constexpr std::string_view kLogBarPath = "/_global/GuiCanvas/GuiHolder/OnScreen/LogBar";
constexpr std::string_view kLogTextPath = "/_global/GuiCanvas/GuiHolder/OnScreen/LogBar/MessageText";

// Passes a null object through as a null transform, so the result of a failed look-up can be
// assigned directly.
Transform* TransformOf(GameObject* go) { return go ? go->transform() : nullptr; }

// The arena's progression code reaches the interface through these links.
void LinkArena() {
    // The links are plain calls without an interface object, which is why they lead to static
    // methods and the static widget references.
    ArenaLinks& links = ArenaLinks::Get();
    links.arenaMessage = &InGameGUI::ArenaMessage;
    links.updateArenaStats = &InGameGUI::UpdateArenaStats;
    links.makeWaveMessage = &InGameGUI::MakeWaveMessage;
    // Reads the reference when it is called, not when it is linked, so it follows the text of the
    // current scene and does nothing while there is none.
    links.enemyLeftText = [](const std::string& text) {
        if (Text* t = InGameGUI::enemyLeftText.get()) t->SetText(text);
    };
    links.translate = &GetTranslate::ByCode;
}
}  // namespace

KV_REGISTER(InGameGUI) {
    t.Field("damageRingShowTime", &InGameGUI::damageRingShowTime)
        .Field("healthSimpleTexture", &InGameGUI::healthSimpleTexture)
        .Field("healthPackTexture", &InGameGUI::healthPackTexture)
        .Method(interface_messages::kEndBulletTime, &InGameGUI::EndBulletTime);
    RegisterSettings(t);
    // Pause menu, phone, end screens and scene changes.
    namespace m = interface_messages;
    t.Field("menuNotesTexture", &InGameGUI::menuNotesTexture)
        .Field("menuSmsTexture", &InGameGUI::menuSmsTexture)
        .Field("notificationSound", &InGameGUI::notificationSound)
        .Method(m::kActualRestart, &InGameGUI::ActualRestart)
        .Method(m::kActualLoad, &InGameGUI::ActualLoad)
        .Method(m::kRestartLevel, &InGameGUI::RestartLevel)
        .Method(m::kLoadNextLevel, &InGameGUI::LoadNextLevel)
        .Method(m::kQuit, &InGameGUI::Quit)
        .Method(m::kSkipCutscene, &InGameGUI::SkipCutscene)
        .Method(m::kOpenMenu, &InGameGUI::OpenMenu)
        .Method(m::kCloseMenu, &InGameGUI::CloseMenu)
        .Method(m::kShowSMSPanel, &InGameGUI::ShowSMSPanel)
        .Method(m::kShowSettingsPanel, &InGameGUI::ShowSettingsPanel)
        .Method(m::kShowDebugPanel, &InGameGUI::ShowDebugPanel)
        .Method(m::kRemoveAllMessages, &InGameGUI::RemoveAllMessages);
    KV_STATE(InGameGUI, ShowingLog);
    KV_STATE(InGameGUI, ShowingMessage);
    KV_STATE(InGameGUI, HidingMessage);
    KV_STATE(InGameGUI, HidingLog);
}

// These references point at widgets of the scene being left. A new static widget reference has to
// be cleared here too, or it would outlast its scene's reset.
void InGameGUI::ResetSceneStatics() {
    guiHolderStatic = nullptr;
    mesAnimations.clear();
    arenaStats = nullptr;
    cacheText = nullptr;
    enemyLeftText = nullptr;
    waveText = nullptr;
    waveMessage = nullptr;
    expBar = nullptr;
    waveMesAni = nullptr;
}

// Kept apart from ResetSceneStatics because clearing the index there would start the message
// rotation again in every arena.
void InGameGUI::ResetRunStatics() { lastMessage = 0; }

void InGameGUI::Awake() {
    StaticsReset::SceneFilling();
    Global::gameGUI = this;
    LinkArena();
    // Has to be set before the first Update: logIsUpdating starts out true, so that frame already
    // calls logAction.
    logAction.Set(this, &InGameGUI::HidingLog);
    // With no language stored, chosenLanguage keeps its initial "English".
    if (Prefs::HasKey(kLanguageKey)) chosenLanguage = StoredLanguage();
    SetQualitySettings();
    joystick = GetComponentInChildren<OrvikGamepad>(true);
    levelControl = GetComponent<LevelControl>();
    logTimer = Timer();
    logTimer.Reset();
    fadeTimer = Timer();

    GameObject* holder = FindWidget(kGuiHolderPath);
    guiHolder = TransformOf(holder);
    // The static copy lets static methods reach the holder without an interface object.
    guiHolderStatic = guiHolder.get();
    TakeWidget(kCrossPath, cross, crossGui);
    TakeWidget(kScreenBloodPath, screenBlood, screenBloodGui);
    TakeWidget(kScreenHealPath, screenHeal, screenHealGui);
    blackScreenGui = FindWidgetPart<Image>(kBlackoutPath);
    // Without the holder this look-up must not run: a null parent would make FindWidget search the
    // whole scene for the relative path.
    if (holder) damageRing = FindWidgetPart<Image>(kDamageRingPath, holder->transform());
    // Looked up again, and missed out loud, at the start: a player made after
    // the interface has its camera by then.
    playerCameraTransform = TransformOf(GameObject::Find(kPlayerCamera));

    damageRingTimer = Timer();
    blinkTextTimer = Timer();
    lastBulletTimeTimer = Timer();
    ConfigureVR();
    SetGuiToScreenSize();
}

void InGameGUI::Start() {
    const bool arena = SceneParams::arenaStatus;
    // The arena widgets are set up before LoadArenaStats is called further down; outside arena
    // scenes both steps are skipped.
    if (arena) {
        SetUpArenaLog();
        SetUpArenaStats();
        ArenaStore::Configure();
    }
    // Searches again only if Awake found no camera. FindWidget logs a miss, while the plain search
    // in Awake stays silent.
    if (!playerCameraTransform) playerCameraTransform = TransformOf(FindWidget(kPlayerCamera));
    SetMenuVariables();
    TranslateAllMenus();
    SetPause(false);
    engine::Cursor::SetVisible(false);
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    GameObject* player = LevelControl::player.get();
    PlayerDamageReciever* health = player ? player->GetComponent<PlayerDamageReciever>() : nullptr;
    // Without a player the level controller has complained already.
    if (health) UpdateHealthText(health->health);
    if (arena) LoadArenaStats();

    // Only a stored 0 switches trigger mode off; a missing key leaves it as it is. The two
    // settings below likewise act only on a stored 1.
    if (Prefs::HasKey("triggermode") && Prefs::GetInt("triggermode") == 0) TurnTriggerMode(false);
    if (Prefs::HasKey("fpsmode") && Prefs::GetInt("fpsmode") == 1) {
        if (PlayerStateMachine* psm = LevelControl::playerStateMachine.get()) psm->FPSMode();
        inFPSMode = true;
    }
    if (Prefs::HasKey("invmode") && Prefs::GetInt("invmode") == 1) {
        MotorMotionInput* motion = player ? player->GetComponent<MotorMotionInput>() : nullptr;
        // Leaves Start when there is no motion input, so a step added after this block would be
        // skipped in that case.
        KV_FAIL_IF(!motion, , "InGameGUI: no player motion input to invert");
        motion->inverse = -1;
    }
}

void InGameGUI::Update() {
    if (logIsUpdating) logAction();
    // While lockScreenBlood is set the overlay is not updated, but screenBloodIsUpdating stays as
    // it was, so the update goes on once the lock is released.
    if (screenBloodIsUpdating && !lockScreenBlood) UpdateScreenBlood();
    if (screenHealIsUpdating) UpdateScreenHeal();
    // One condition covers both inputs, so Escape and the pad's start button pressed in the same
    // frame toggle the menu once, not twice.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) || GamepadHelper::PressedDownStart()) {
        if (pauseStatus) CloseMenu();
        else OpenMenu();
    }
    if (blink) BlinkMenuButton();
    if (blackout) BlackOutTheScreen();
    if (updateDamageRing) CalculateDamageRing();
    if (updateFading) FadingScreen();
    if (updateTextBlink) BlinkingText();
    // The skip keys count only while the button exists and is active, so Space and the pad's B do
    // nothing here at other times.
    Transform* skip = skipButton.get();
    if (skip && skip->gameObject()->activeSelf()) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Space)) SkipCutscene();
        // The key may already have hidden the button: the pad skips only what is still shown.
        if (skip->gameObject()->activeSelf() && GamepadHelper::PressedDownB()) SkipCutscene();
    }
}

// On a first run this gives quality 1 and 60 frames per second. The quality default is also stored
// by SetQualityTo, while the frame rate default is only applied.
void InGameGUI::SetQualitySettings() {
    SetQualityTo(Prefs::HasKey(kQualityKey) ? Prefs::GetInt(kQualityKey) : kDefaultQuality);
    StoreAndLoadScreenRes();
    SetNewFPS(Prefs::HasKey(kLimFpsKey) ? Prefs::GetInt(kLimFpsKey) : kDefaultFps);
}

void InGameGUI::SetQualityTo(int level) {
    engine::QualitySettings::SetQualityLevel(level, true);
    Prefs::SetInt(kQualityKey, level);
}

// If the first run sees 1920 by 1080, those numbers are stored, and a later start at 1280 by 720
// still sets originalScreenSize to 1920 by 1080. Only the width key is tested, so the two keys
// must always be written together.
void InGameGUI::StoreAndLoadScreenRes() {
    // The first screen size ever seen: the main menu scales the resolution from it.
    if (Prefs::HasKey(kOrigWidthKey)) {
        originalScreenSize = {static_cast<float>(Prefs::GetInt(kOrigWidthKey)),
                              static_cast<float>(Prefs::GetInt(kOrigHeightKey))};
        return;
    }
    Prefs::SetInt(kOrigWidthKey, engine::Screen::width());
    Prefs::SetInt(kOrigHeightKey, engine::Screen::height());
    originalScreenSize = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

// Applies the limit without storing it; a caller that wants it kept has to write the "LimFPS" key
// itself.
void InGameGUI::SetNewFPS(int val) { engine::Application::SetTargetFrameRate(val); }

// Resizes nothing: it gathers the weapon, health, message and log widgets, and Awake calls it
// once.
void InGameGUI::SetGuiToScreenSize() {
    SetupWeaponGui();
    SetupTextGui();
}

void InGameGUI::SetupWeaponGui() {
    TakeWidget(kWeaponIconPath, weaponIcon, weaponIconGui);
    TakeWidget(kAmmoCountPath, weaponIconText, weaponIconTextGui);
    TakeWidget(kMenuButtonPath, menuButton, menuButtonGui);
    menuButtonBlinkTimer = Timer();
    menuButtonBlinkTimer.Reset();
    TakeWidget(kGrenadeIconPath, grenadeIcon, grenadeIconGui);
    TakeWidget(kGrenadeTextPath, grenadeIconText, grenadeIconTextGui);
    TakeWidget(kHealthButtonPath, healthBack, healthBackGui);
    TakeWidget(kHealthTextPath, healthText, healthTextGui);
}

void InGameGUI::SetupTextGui() {
    messageBar = TransformOf(FindWidget(kMessageBarPath));
    TakeWidget(kMessageTextPath, messageText, messageTextGui);
    TakeWidget(kLogBarPath, logBar, logBarAnimation);
    // The log bar needs two components of one object. TakeWidget above took the transform and the
    // animation, so the image is fetched by a second look-up.
    logBarGui = FindWidgetPart<Image>(kLogBarPath);
    TakeWidget(kLogTextPath, logMessage, logMessageGui);
}

// With `below` the path is resolved from that transform, otherwise from the whole scene. A null
// parent is therefore not an error here, and a caller with a relative path has to check its parent
// first.
GameObject* InGameGUI::FindWidget(std::string_view path, Transform* below) const {
    GameObject* go = nullptr;
    if (below) {
        if (Transform* t = below->Find(path)) go = t->gameObject();
    } else {
        go = GameObject::Find(path);
    }
    KV_WARN_ONCE_IF(!go, "InGameGUI: the scene has no {}; what it shows is left out", path);
    return go;
}

void InGameGUI::ReportMissingPart(std::string_view path, const std::string& typeName) {
    // The condition is constant because the caller has already found the part missing; the macro
    // is used for its once-only logging.
    KV_WARN_ONCE_IF(true, "InGameGUI: {} has no {}; what it shows is left out", path, typeName);
}

// Copies the colour, changes the alpha and writes it back, so a tint set elsewhere, such as the
// crosshair's while aiming, survives a fade.
void InGameGUI::SetAlpha(engine::Graphic* graphic, float alpha) {
    if (!graphic) return;
    engine::Color c = graphic->color();
    c.a = alpha;
    graphic->SetColor(c);
}

// A missing graphic reads as 0, fully transparent, so a caller cannot tell it from one that has
// faded out.
float InGameGUI::Alpha(const engine::Graphic* graphic) { return graphic ? graphic->color().a : 0.0f; }

}  // namespace korvane
