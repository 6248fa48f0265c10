/*
 * Prepares the main menu on Awake: it checks the game's resource file, picks the panel to show,
 * translates the texts, sets up the start button and restores the full resolution. Without a
 * stored language it stops at the first-run panel, and the scene reload after a choice runs Awake
 * again. The chosen language is static and has to be loaded before any text is looked up.
 * ChangeResolution works apart from this path but shares the stored original screen size with it.
 */
#include "interface/main_menu.h"

#include <fmt/format.h>

#include "core/statics_reset.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/render/screen.h"
#include "engine/resources/text_resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/dropdown.h"
#include "interface/interface_messages.h"
#include "interface/languages.h"
#include "interface/main_menu_panels.h"
#include "interface/resolution_set.h"
#include "interface/splash_screen_menu.h"
#include "interface/text_manager.h"

namespace korvane {

using engine::Log;
using engine::Prefs;
namespace msg = interface_messages;

namespace {
const StaticsReset kStatics{&MainMenu::ResetStatics, StaticsLife::Run};
}  // namespace

std::string MainMenu::chosenLanguage = std::string(kFallbackLanguage);
// Empty until Awake reads the resource check file, and again if that read fails.
std::optional<std::string> MainMenu::resFile;
// The check file split into lines; Awake compares the first one.
std::vector<std::string> MainMenu::resList;

// LoadArena is overloaded, so the cast is needed to pick the form without arguments.
KV_REGISTER(MainMenu) {
    t.Field("levelsInOrder", &MainMenu::levelsInOrder)
        .Field("splash", &MainMenu::splash)
        .Field("startText", &MainMenu::startText)
        .Field("firstLanguage", &MainMenu::firstLanguage)
        .Field("mainPart", &MainMenu::mainPart)
        .Field("diffSelect", &MainMenu::diffSelect)
        .Field("resourcesPanel", &MainMenu::resourcesPanel)
        .Field("warningText", &MainMenu::warningText)
        .Field("chapterWarning", &MainMenu::chapterWarning)
        .Field("arenaToLoad", &MainMenu::arenaToLoad)
        .Field("arenaChaptersList", &MainMenu::arenaChaptersList)
        .Field("vkButton", &MainMenu::vkButton)
        .Field("fbButton", &MainMenu::fbButton)
        .Field("rateUS", &MainMenu::rateUS)
        .Method(msg::kOpenKV1, &MainMenu::OpenKV1)
        .Method(msg::kOpenKVD, &MainMenu::OpenKVD)
        .Method(msg::kStartButton, &MainMenu::StartButton)
        .Method(msg::kSetDifficultyAndStart, &MainMenu::SetDifficultyAndStart)
        .Method(msg::kStartGame, &MainMenu::StartGame)
        .Method(msg::kLoadLevel, &MainMenu::LoadLevel)
        .Method(msg::kLoadChapter, &MainMenu::LoadChapter)
        .Method(msg::kCancelLoadChapter, &MainMenu::CancelLoadChapter)
        .Method(msg::kProceedLoadingChapter, &MainMenu::ProceedLoadingChapter)
        .Method(msg::kConfigureLoadArena, &MainMenu::ConfigureLoadArena)
        .Method(msg::kLoadArena, static_cast<void (MainMenu::*)()>(&MainMenu::LoadArena))
        .Method(msg::kActualLoadArena, &MainMenu::ActualLoadArena)
        .Method(msg::kQuit, &MainMenu::Quit)
        .Method(msg::kDryStart, &MainMenu::DryStart)
        .Method(msg::kDelDryStart, &MainMenu::DelDryStart)
        .Method(msg::kOpenResourcesFail, &MainMenu::OpenResourcesFail)
        .Method(msg::kLoadNetworkTest, &MainMenu::LoadNetworkTest)
        .Method(msg::kRateUs, &MainMenu::RateUs)
        .Method(msg::kVkGroup, &MainMenu::VkGroup)
        .Method(msg::kFbGroup, &MainMenu::FbGroup);
}

void MainMenu::ResetStatics() {
    chosenLanguage = std::string(kFallbackLanguage);
    resFile.reset();
    resList.clear();
}

// Starts with the resources panel up and the main part hidden, so a failed check leaves the
// failure in view without further work. An unreadable file returns at once; a wrong first line
// keeps the panel up but lets the rest of the setup run.
void MainMenu::Awake() {
    menu_panels::Show(resourcesPanel, true, "resourcesPanel");
    menu_panels::Show(mainPart, false, "mainPart");
    // A pause or bullet time left over from a level.
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::Time::SetTimeScale(1.0f);

    resFile = engine::LoadText(kResourceCheck);
    if (!resFile) {
        Log::Error(fmt::format("{} can't be read: the game's files are out of reach", kResourceCheck));
        return;
    }
    resList = engine::Split(*resFile, '\n');

    // First run, or saves gone: nothing is translated yet. StoreChosenLanguage stores the key and
    // reloads the scene, so the next Awake passes this test.
    if (!Prefs::HasKey(kLanguageKey)) {
        menu_panels::Show(resourcesPanel, false, "resourcesPanel");
        Log::Message("lost saves");
        menu_panels::Show(firstLanguage, true, "firstLanguage");
        menu_panels::Show(mainPart, false, "mainPart");
        return;
    }

    // The empty test guards the [0] access.
    if (!resList.empty() && resList[0] == kResourceCheckLine) {
        menu_panels::Show(resourcesPanel, false, "resourcesPanel");
        menu_panels::Show(mainPart, true, "mainPart");
    } else {
        Log::Error(fmt::format("{} does not begin with the line {}: the game's files are not the game's",
                               kResourceCheck, kResourceCheckLine));
    }
    // Order matters: the lookups read chosenLanguage, so it is loaded first.
    LoadLanguage();
    TranslateAllMenus();
    // Follows the general pass because it writes a finished label on the start button; the other
    // way round, that label would be looked up as a code.
    TranslateMainMenu();
    // Fills originalScreenSize, which the SetResolution call below needs.
    StoreAndLoadScreenRes();
    // The reduced resolution is for levels only.
    engine::Screen::SetResolution(static_cast<int>(originalScreenSize.x), static_cast<int>(originalScreenSize.y), true);
    // Needs chosenLanguage, since one button depends on it.
    ChooseSocialPanel();
}

void MainMenu::LoadLanguage() { chosenLanguage = Prefs::GetString(kLanguageKey, kFallbackLanguage); }

// Tries the chosen language, then English, then gives back the code itself. An empty entry counts
// as missing, so a gap in a table shows as English or as the bare code, not as a blank label.
std::string MainMenu::GetMenuTranslatedString(const std::string& code) {
    // Read afresh every call: the menu asks once per text and visit.
    const TextManager chosen(chosenLanguage);
    if (auto value = chosen.GetText(code); value && !value->empty()) return *value;
    const TextManager english{std::string(kFallbackLanguage)};
    if (auto value = english.GetText(code); value && !value->empty()) return *value;
    return code;
}

void MainMenu::TranslateAllMenus() {
    // Hidden panels too: nothing translates them when they open.
    for (engine::Text* text : GetComponentsInChildren<engine::Text>(true))
        if (text) text->SetText(GetMenuTranslatedString(text->text()));
    for (engine::Dropdown* dropdown : GetComponentsInChildren<engine::Dropdown>(true)) {
        if (!dropdown) continue;
        // Changes the options in place; one without an entry keeps its text.
        for (auto& option : dropdown->options()) option.text = GetMenuTranslatedString(option.text);
        // The caption shows a copy of the selected option's text, so it is refreshed after the
        // options change.
        dropdown->RefreshShownValue();
    }
}

// Accepts 1 up to the scene count less one; 0 is the menu itself. With 5 scenes in the build, 1 to
// 4 are kept, while 0 or 5 gives a warning and 1.
int MainMenu::StoredLevelToContinue() const {
    const int level = Prefs::GetInt(kLastPlayedLevelKey, 1);
    const int scenes = engine::SceneManager::sceneCountInBuildSettings();
    if (level >= 1 && level < scenes) return level;
    Log::Warning(fmt::format("{} {} is not a level of the build list ({} scenes); scene 1 is loaded instead",
                             kLastPlayedLevelKey, level, scenes));
    return 1;
}

// The key's presence, not its value, makes the game count as played: an out-of-range level still
// gets the "CONTINUEGAME" label and continues at scene 1.
void MainMenu::TranslateMainMenu() {
    const bool played = Prefs::HasKey(kLastPlayedLevelKey);
    if (played) levelToContinue = StoredLevelToContinue();
    else levelToContinue = 1;
    startnewGame = !played;
    if (auto* label = startText.TryGet())
        label->SetText(GetMenuTranslatedString(played ? "CONTINUEGAME" : "STARTNEWGAME"));
    else Log::Warning("MainMenu: no startText; the start button keeps its label");
}

// Records the screen size once and from then on reads it back. Later visits may find the screen
// already reduced by ChangeResolution, and measuring it again would take the reduced size for the
// original.
void MainMenu::StoreAndLoadScreenRes() {
    // The width key stands for the pair, so both must be written together.
    if (Prefs::HasKey(kOrigWidthKey)) {
        originalScreenSize = {static_cast<float>(Prefs::GetInt(kOrigWidthKey)),
                              static_cast<float>(Prefs::GetInt(kOrigHeightKey))};
        return;
    }
    Prefs::SetInt(kOrigWidthKey, engine::Screen::width());
    Prefs::SetInt(kOrigHeightKey, engine::Screen::height());
    originalScreenSize = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

// Shrinks the screen by the stored factor. With nothing stored it writes the default and leaves
// the screen as it is. On a 1366 x 768 screen a factor of 0.75, if below kFullResolutionFactor,
// gives 1024.5 x 576, cut to 1024 x 576 by the casts.
void MainMenu::ChangeResolution() {
    if (!Prefs::HasKey(ResolutionSet::kKey)) {
        Prefs::SetFloat(ResolutionSet::kKey, ResolutionSet::kDefault);
        return;
    }
    const float r = Prefs::GetFloat(ResolutionSet::kKey, ResolutionSet::kDefault);
    // A NaN compares false here and goes on to the next check, which is written as !(r > 0) so
    // that it catches NaN too.
    if (r >= kFullResolutionFactor) return;
    // A factor of 0 (or a stored value that is no number) would ask for no screen at all.
    KV_FAIL_IF(!(r > 0), , "{} {} is no screen size; the resolution is not changed", ResolutionSet::kKey, r);
    // Must come before SetResolution: on the first call it measures the screen while still
    // unreduced. Scaling from that size also keeps repeated calls from shrinking the screen
    // further.
    StoreAndLoadScreenRes();
    engine::Screen::SetResolution(static_cast<int>(r * originalScreenSize.x),
                                  static_cast<int>(r * originalScreenSize.y), true);
}

// Chooses the buttons by application identifier. An identifier that matches neither edition leaves
// them as the scene has them.
void MainMenu::ChooseSocialPanel() {
    const std::string& id = engine::Application::identifier();
    if (id == kStandardEdition) {
        menu_panels::Show(fbButton, true, "fbButton");
        menu_panels::Show(rateUS, true, "rateUS");
        // In this edition the button depends on the language; in the other it is shown regardless.
        menu_panels::Show(vkButton, chosenLanguage == "Russian", "vkButton");
    } else if (id == kRuStoreEdition) {
        menu_panels::Show(fbButton, false, "fbButton");
        menu_panels::Show(rateUS, false, "rateUS");
        menu_panels::Show(vkButton, true, "vkButton");
    }
}

}  // namespace korvane
