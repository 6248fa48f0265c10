// The pause menu and the phone list of the in-game interface.
#include <string_view>

#include <fmt/format.h>

#include "arena/arena_store.h"
#include "core/level_control.h"
#include "core/scene_params.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "interface/in_game_gui.h"
#include "interface/mms_item.h"
#include "interface/orvik_gamepad.h"
#include "interface/sms_item.h"
#include "interface/splash_screen.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {

constexpr std::string_view kMenuCanvasPath = "/_global/Menu Canvas";
constexpr std::string_view kSmsTemplate = "Prefabs/Gui/GameMenu/SimpleSMS";
constexpr std::string_view kMmsTemplate = "Prefabs/Gui/GameMenu/SimpleMMS";
constexpr std::string_view kNewEntryText = "ADDNEWSMS";
constexpr std::string_view kLineBreakMark = "***";
constexpr float kNotificationVolume = 0.2f;
constexpr float kNewEntryLogSeconds = 6;
constexpr float kBlinkPeriod = 0.5f;

// A widget below the menu canvas; a missing one is logged and stays none.
engine::Transform* MenuWidget(engine::Transform* canvas, std::string_view path) {
    engine::Transform* found = canvas->Find(path);
    if (!found) engine::Log::Warning(fmt::format("Menu Canvas has no {}: its menu operations do nothing", path));
    return found;
}

template <class T>
T* MenuComponent(engine::Transform* canvas, std::string_view path) {
    engine::Transform* widget = MenuWidget(canvas, path);
    return widget ? widget->GetComponent<T>() : nullptr;
}

engine::GameObject* ObjectOf(engine::Transform* t) { return t ? t->gameObject() : nullptr; }

// Both overloads ignore an empty reference, which lets the menu methods run in a scene where the
// canvas or a single panel wasn't found.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.TryGet()) g->SetActive(active);
}

void SetActive(const engine::Ref<engine::Transform>& t, bool active) {
    if (engine::Transform* tr = t.TryGet()) tr->gameObject()->SetActive(active);
}

// Counts as not aiming when the weapon or its state is missing, so a scene without a player weapon
// can still open the menu.
bool PlayerAiming() {
    WeaponController* weapon = LevelControl::playerWeapon.TryGet();
    PlayerStateMachine* state = weapon ? weapon->state.TryGet() : nullptr;
    return state && state->aimed;
}

}  // namespace

// The checks run in order and the first that applies ends the call. With the arena store open, the
// call closes the store and shows no menu, so a second call is needed for that. The store check
// stands before the blackout check, so the store can be closed during a blackout too.
void InGameGUI::OpenMenu() {
    if (!LevelControl::allowPause) return;
    if (PlayerAiming()) return;
    if (SceneParams::arenaStatus && ArenaStore::storeIsOpened) {
        ArenaStore::CloseStore();
        return;
    }
    if (blackout) return;
    SetPause(true);
    engine::Cursor::SetVisible(true);
    engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
    SetActive(LevelControl::guiHolder, false);
    SetActive(mainPanel, true);
    // Reads the sensitivities and the autoload flag afresh, as they may have changed since the
    // widgets were found.
    UpdateValues();
    // The menu opens on the messages page, which also puts the plain notes icon back and clears
    // showSms. Together with the next call this marks new phone entries as seen.
    ShowSMSPanel();
    StopBlinkMenuButton();
}

// Undoes OpenMenu step by step: pause, cursor visibility, cursor lock, HUD, panel. It has no
// conditions of its own and can be called when the menu is already closed.
void InGameGUI::CloseMenu() {
    SetPause(false);
    engine::Cursor::SetVisible(false);
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    SetActive(LevelControl::guiHolder, true);
    SetActive(mainPanel, false);
    if (OrvikGamepad* pad = joystick.TryGet()) pad->LoadButtonRects();
}

void InGameGUI::OnApplicationPause(bool appPaused) {
    // OpenMenu still applies its own checks, so going to the background while the player aims or
    // during a blackout doesn't bring up the menu.
    if (appPaused && !pauseStatus && LevelControl::allowPause) OpenMenu();
}

// Finds the widgets that the other menu methods use, so it has to run before them. The first group
// keeps references that are already set; the canvas group is looked up anew on each call. The
// first group comes before the canvas check because the sound source, gamepad, menu button and
// splash screen don't lie under the menu canvas.
void InGameGUI::SetMenuVariables() {
    // Stand-ins for the HUD's creation step until it finds these itself.
    if (!audioSrc) audioSrc = GetComponent<engine::AudioSource>();
    if (!joystick) joystick = GetComponentInChildren<OrvikGamepad>(true);
    if (!menuButtonGui)
        if (engine::GameObject* b = engine::GameObject::Find("/_global/GuiCanvas/GuiHolder/Controls/MenuButton"))
            menuButtonGui = b->GetComponent<engine::Image>();
    if (!splash)
        if (engine::GameObject* s = engine::GameObject::Find("LoadScreenCanvas"))
            splash = s->GetComponent<SplashScreen>();

    menuCanvas = engine::GameObject::Find(kMenuCanvasPath);
    if (!menuCanvas) {
        // Allowed: a scene may run without menus (cutscene rooms, tests).
        engine::Log::Message(fmt::format("no {}: the pause menu, phone and end screens do nothing", kMenuCanvasPath));
        return;
    }
    engine::Transform* canvas = menuCanvas->transform();
    // Kept as a transform for a moment, because both the panel object and its image are taken from
    // it and either is left empty when the panel is missing.
    engine::Transform* diary = MenuWidget(canvas, "DiaryPanel");
    diaryPanel = ObjectOf(diary);
    diaryPic = diary ? diary->GetComponent<engine::Image>() : nullptr;
    diaryContent = MenuWidget(canvas, "DiaryPanel/Scroll View/Viewport/Content");
    skipButton = MenuWidget(canvas, "SkipButton");
    mainPanel = ObjectOf(MenuWidget(canvas, "MainPanel"));
    deathPanel = ObjectOf(MenuWidget(canvas, "DeathPanel"));
    arenaEndPanel = ObjectOf(MenuWidget(canvas, "ArenaEndPanel"));
    menuDescriptions = MenuWidget(canvas, "MainPanel/MenuDescription");
    settingsPanel = ObjectOf(MenuWidget(canvas, "MainPanel/MenuDescription/Settings"));
    notesPanel = ObjectOf(MenuWidget(canvas, "MainPanel/MenuDescription/Notes"));
    smsPanel = ObjectOf(MenuWidget(canvas, "MainPanel/MenuDescription/SMS"));
    debugPanel = ObjectOf(MenuWidget(canvas, "MainPanel/MenuDescription/Debug"));
    objectivesScroll = MenuWidget(canvas, "MainPanel/MenuDescription/Notes/ObjectivesPanel/ScrollContent");
    messagesScroll = MenuWidget(canvas, "MainPanel/MenuDescription/SMS/ObjectivesPanel/ScrollContent");
    lookSlider = MenuComponent<engine::Slider>(canvas, "MainPanel/MenuDescription/Settings/ScrollContent/LookSlider");
    aimSlider = MenuComponent<engine::Slider>(canvas, "MainPanel/MenuDescription/Settings/ScrollContent/AimSlider");
    autoloadSwitch = MenuComponent<engine::Toggle>(canvas, "MainPanel/MenuDescription/Debug/ScrollContent/ALToggle");
    // Comes last, since it needs the gamepad and the three controls found above.
    UpdateValues();
}

void InGameGUI::UpdateValues() {
    OrvikGamepad* pad = joystick.TryGet();
    // A slider is set when both it and the gamepad exist; without a gamepad it keeps its present
    // value.
    if (engine::Slider* s = lookSlider.TryGet(); s && pad) s->SetValue(pad->viewSensivity);
    if (engine::Slider* s = aimSlider.TryGet(); s && pad) s->SetValue(pad->aimSensivity);
    if (engine::Toggle* t = autoloadSwitch.TryGet()) t->SetIsOn(LevelControl::loadAtStart);
}

// Switches off the direct children of MenuDescription, the settings, notes, messages and debug
// pages among them. The Show methods call this first and then switch on their own page, which
// keeps one page visible at a time; in the opposite order the chosen page would be hidden as well.
void InGameGUI::HideAllPanels() {
    engine::Transform* panels = menuDescriptions.TryGet();
    if (!panels) return;
    for (engine::Transform* child : panels->children()) child->gameObject()->SetActive(false);
}

void InGameGUI::ShowSMSPanel() {
    HideAllPanels();
    SetActive(smsPanel, true);
    if (engine::Image* button = menuButtonGui.TryGet()) button->SetSprite(menuNotesTexture);
    showSms = false;
}

void InGameGUI::ShowSettingsPanel() {
    HideAllPanels();
    SetActive(settingsPanel, true);
}

void InGameGUI::ShowDebugPanel() {
    HideAllPanels();
    SetActive(debugPanel, true);
}

void InGameGUI::BlinkMenuButton() {
    // At most one flip per half second, however often this is called, so a full on-and-off cycle
    // takes about one second.
    if (menuButtonBlinkTimer.Seconds() <= kBlinkPeriod) return;
    menuButtonBlinkTimer.Reset();
    if (engine::Image* button = menuButtonGui.TryGet()) button->SetEnabled(!button->enabled());
}

void InGameGUI::StopBlinkMenuButton() {
    // Blinking works by disabling the image, so it may be off at this moment; without this line
    // the button could stay invisible.
    if (engine::Image* button = menuButtonGui.TryGet()) button->SetEnabled(true);
    blink = false;
}

// A code without a translation gives an empty string, and the entry is added all the same. The
// mark "***" stands for a line break: "one***two" becomes two lines.
std::string InGameGUI::PhoneText(const std::string& code) {
    return engine::ReplaceAll(GetTranslatedStringByLevel(code).value_or(""), kLineBreakMark, "\n");
}

// The last step shared by text and picture entries: puts the entry into the list and tells the
// player about it. The caller has already checked that the list exists.
void InGameGUI::PlaceNewEntry(engine::Transform* entry) {
    entry->SetParent(messagesScroll.TryGet(), false);
    // New entries go to the front, so the list runs from newest to oldest.
    entry->SetAsFirstSibling();
    // Set after the parent, so the entry has scale 1 within the list whatever the template or the
    // move left behind.
    entry->SetLocalScale({1, 1, 1});
    if (engine::AudioSource* source = audioSrc.TryGet()) source->PlayOneShot(notificationSound, kNotificationVolume);
    // Sent as important, so lesser messages can't replace it for its 6 seconds. If another
    // important line is already up, this one is dropped, but the sound, icon and blinking still
    // announce the entry.
    LogMessage(GetMenuTranslatedString(std::string(kNewEntryText)), kNewEntryLogSeconds, true);
    if (engine::Image* button = menuButtonGui.TryGet()) button->SetSprite(menuSmsTexture);
    showSms = true;
    // Both flags stay up until the menu is opened: ShowSMSPanel clears showSms and
    // StopBlinkMenuButton clears blink.
    blink = true;
}

namespace {

// A new phone entry from its template, or none (logged) when the list or the
// template is missing or the template lacks the entry's component.
template <class Item>
Item* NewEntry(std::string_view templateName, engine::Transform* list, const std::string& code) {
    // The list and the template are checked before anything is created, so these failures leave no
    // object in the scene.
    KV_FAIL_IF(!list, nullptr, "no phone list: entry {} not added", code);
    const auto* tpl = engine::Resources::Load<engine::Template>(templateName);
    KV_FAIL_IF(!tpl, nullptr, "no template {}: entry {} not added", templateName, code);
    engine::GameObject* go = engine::Instantiate(tpl);
    Item* item = go ? go->GetComponent<Item>() : nullptr;
    // Has to stand before the next check, which returns: a copy without the wanted component would
    // otherwise stay in the scene with nothing referring to it.
    if (!item && go) engine::Destroy(go);
    KV_FAIL_IF(!item, nullptr, "template {} has no {}: entry {} not added", templateName, Item::StaticType().name(),
               code);
    return item;
}

}  // namespace

void InGameGUI::AddNewSMS(const std::string& code, bool note) {
    SmsItem* item = NewEntry<SmsItem>(kSmsTemplate, messagesScroll.TryGet(), code);
    if (!item) return;
    // Runs before the text is filled in, because the lines below go through the item's component
    // references.
    item->FindComponents();
    if (note) item->SetNoteIcon();
    // RemoveObjectiveByCode compares this value, so it must be the untranslated code and not the
    // displayed text.
    item->objectiveCode = code;
    if (engine::Text* text = item->objectiveText.TryGet()) text->SetText(PhoneText(code));
    PlaceNewEntry(item->transform());
}

// Works like AddNewSMS with a picture in addition. These entries share the list with the text
// entries, so RemoveAllMessages takes them out too.
void InGameGUI::AddNewMMS(const std::string& code, engine::Sprite* pic) {
    MmsItem* item = NewEntry<MmsItem>(kMmsTemplate, messagesScroll.TryGet(), code);
    if (!item) return;
    item->FindComponents();
    item->objectiveCode = code;
    if (engine::Text* text = item->objectiveText.TryGet()) text->SetText(PhoneText(code));
    if (engine::Image* image = item->mmsPic.TryGet()) image->SetSprite(pic);
    PlaceNewEntry(item->transform());
}

void InGameGUI::RemoveObjectiveByCode(const std::string& code) {
    engine::Transform* list = messagesScroll.TryGet();
    if (!list) return;
    for (engine::Transform* child : list->children()) {
        // Picture entries are passed over; one removed earlier this frame is still listed.
        SmsItem* item = child->GetComponent<SmsItem>();
        // Destruction is deferred, so the destroying check matters when two entries share a code:
        // a second call in the same frame passes over the first entry and removes the other one.
        if (!item || child->gameObject()->destroying() || item->objectiveCode != code) continue;
        engine::Destroy(child->gameObject());
        // One entry is removed per call; further entries with the same code stay in the list.
        return;
    }
}

void InGameGUI::RemoveAllMessages() {
    engine::Transform* list = messagesScroll.TryGet();
    // With no list or an empty one, the button icon and showSms are left untouched.
    if (!list || list->childCount() == 0) return;
    for (engine::Transform* child : list->children()) engine::Destroy(child->gameObject());
    // With the messages gone there is nothing new to read, so the icon and the flag return to the
    // state ShowSMSPanel leaves.
    if (engine::Image* button = menuButtonGui.TryGet()) button->SetSprite(menuNotesTexture);
    showSms = false;
}

}  // namespace korvane
