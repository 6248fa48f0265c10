// The main menu's buttons: continue, new game, chapters, arenas, and the store
// and community pages.
#include <fmt/format.h>

#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "interface/chapter_hider.h"
#include "interface/interface_messages.h"
#include "interface/main_menu.h"
#include "interface/main_menu_panels.h"
#include "interface/splash_screen_menu.h"

namespace korvane {

using engine::Log;
using engine::Prefs;
namespace msg = interface_messages;

namespace {
// The market scheme hands the id to the device's store app instead of a web page. This id is
// spelled as in kStandardEdition, and RateUs opens it whichever edition is running.
constexpr const char* kRateUsPage = "market://details?id=com.tallowGlen.Korvane2";
constexpr const char* kFirstTitlePage = "market://details?id=com.tallowglen.Korvane";
constexpr const char* kSiblingTitlePage = "market://details?id=com.tallowGlen.KorvaneDuskwend";
constexpr const char* kVkPage = "https://vk.com/tallowglen";
constexpr const char* kFbPage = "https://www.facebook.com/tallowglen";

constexpr const char* kEnglishResourcesMessage =
    "Game resources not found.\nIt looks like you did not give permission to read the game files from your "
    "device.\nPlease go to system settings - application manager - Korvane 2 - permission. Enable permission to "
    "read data and restart the game.";
constexpr const char* kRussianResourcesMessage =
    "Файлы игры не найдены.\nПохоже, что вы не дали разрешение на чтение файлов игры.\nПожалуйста, зайдите в "
    "настройки системы - приложения - Korvane 2 - разрешения. Включите разрешение на чтение памяти и "
    "перезапустите игру.";
}  // namespace

// Shows the picture and schedules `load` by name after the screen's own fade time, so the method
// returns before the load runs. Whatever a caller does right after it, such as setting the
// dry-start key, is therefore done before the scene changes.
void MainMenu::FadeInThenCall(int picture, engine::Name load) {
    float fade = 1.0f;
    if (auto* screen = splash.TryGet()) {
        screen->ShowNextLevelSplash(picture);
        fade = static_cast<float>(screen->fadeTime);
    } else {
        Log::Warning("MainMenu: no loading screen; the scene loads after a second without one");
    }
    Invoke(load, fade);
}

// Without startnewGame the game continues at once. Otherwise the main part gives way to the
// difficulty choice, and the start comes later through SetDifficultyAndStart.
void MainMenu::StartButton() {
    if (!startnewGame) {
        StartGame();
        return;
    }
    menu_panels::Show(mainPart, false, "mainPart");
    menu_panels::Show(diffSelect, true, "diffSelect");
}

void MainMenu::SetDifficultyAndStart(int diff) {
    // Stored before the start, so the value is in place when the level loads.
    Prefs::SetInt(kDifficultyKey, diff);
    StartGame();
}

// The level restores its own checkpoint save.
void MainMenu::StartGame() {
    // One number serves as picture and scene: 3 shows picture 3, then LoadLevel loads scene 3.
    // LoadLevel reads the field again after the fade, so it must not change in between.
    FadeInThenCall(levelToContinue, msg::kLoadLevel);
    // A fresh chapter start leaves this key at 1; deleting it keeps that mark from reaching a
    // continued game.
    DelDryStart();
}

void MainMenu::LoadLevel() {
    ChangeResolution();
    engine::SceneManager::LoadScene(levelToContinue);
}

// `chap` is a zero-based place in levelsInOrder, not a scene number: a list of 10 takes 0 to 9,
// and 10 is logged and changes nothing. The choice then waits in levelToContinue for the answer to
// the warning.
void MainMenu::LoadChapter(int chap) {
    KV_FAIL_IF(chap < 0 || chap >= static_cast<int>(levelsInOrder.size()), ,
               "MainMenu: chapter {} is not in the list of {}; nothing is chosen", chap, levelsInOrder.size());
    levelToContinue = levelsInOrder[chap].levelNumber;
    menu_panels::Show(chapterWarning, true, "chapterWarning");
}

void MainMenu::CancelLoadChapter() {
    // LoadChapter has already overwritten levelToContinue, so the stored level is read back;
    // otherwise the continue button would start the cancelled chapter.
    levelToContinue = StoredLevelToContinue();
    menu_panels::Show(chapterWarning, false, "chapterWarning");
}

// A chapter starts fresh, without the save of an earlier visit.
void MainMenu::ProceedLoadingChapter() {
    FadeInThenCall(levelToContinue, msg::kLoadLevel);
    // The opposite of StartGame's last step: the key is set, not deleted, while the fade is still
    // running.
    DryStart();
}

void MainMenu::ConfigureLoadArena(int chap) {
    // Kept before the list is looked up, so the choice holds even when there is no list to frame
    // it in.
    arenaToLoad = chap;
    engine::Transform* list = arenaChaptersList.TryGet();
    KV_FAIL_IF(!list, , "MainMenu: no arenaChaptersList; no arena entry is framed");
    for (int i = 0; i < list->childCount(); ++i) {
        engine::Transform* entry = list->GetChild(i);
        engine::Transform* frame = entry ? entry->Find("Frame") : nullptr;
        if (!frame) continue;
        const auto* hider = entry->gameObject()->GetComponent<ChapterHider>();
        // Each entry is set, not just the chosen one, which clears the previous frame. With `chap`
        // 9 the entry whose chapterLevelIndex is 9 is framed; an entry without a ChapterHider is
        // unframed.
        frame->gameObject()->SetActive(hider && hider->chapterLevelIndex == chap);
    }
}

// Zero is the field's starting value and means no choice yet: 0 loads arena 9, while 11 loads 11.
void MainMenu::LoadArena() { LoadArena(arenaToLoad == 0 ? kDefaultArena : arenaToLoad); }

// Every arena shows the same picture.
void MainMenu::LoadArena(int chap) {
    // ActualLoadArena takes the scene from this field, because the picture number passed below is
    // the same for all arenas.
    levelToContinue = chap;
    FadeInThenCall(kArenaPicture, msg::kActualLoadArena);
}

void MainMenu::ActualLoadArena() {
    ChangeResolution();
    engine::SceneManager::LoadScene(levelToContinue);
}

void MainMenu::Quit() { engine::Application::Quit(); }

void MainMenu::DryStart() { Prefs::SetInt(kDryStartKey, 1); }

void MainMenu::DelDryStart() { Prefs::DeleteKey(kDryStartKey); }

void MainMenu::OpenResourcesFail() {
    menu_panels::Show(resourcesPanel, true, "resourcesPanel");
    menu_panels::Show(mainPart, false, "mainPart");
    const char* message = chosenLanguage == "English"   ? kEnglishResourcesMessage
                          : chosenLanguage == "Russian" ? kRussianResourcesMessage
                                                        : nullptr;
    // For a language other than these two, the panel keeps the text it already has.
    if (!message) return;
    if (auto* text = warningText.TryGet()) text->SetText(message);
    else Log::Warning("MainMenu: no warningText; the resources panel keeps its message");
}

// Goes straight to the scene, with no loading screen and no change of resolution.
void MainMenu::LoadNetworkTest() { engine::SceneManager::LoadScene(kNetworkTestScene); }

void MainMenu::RateUs() { engine::Application::OpenURL(kRateUsPage); }

void MainMenu::OpenKV1() { engine::Application::OpenURL(kFirstTitlePage); }

void MainMenu::OpenKVD() { engine::Application::OpenURL(kSiblingTitlePage); }

void MainMenu::VkGroup() { engine::Application::OpenURL(kVkPage); }

void MainMenu::FbGroup() { engine::Application::OpenURL(kFbPage); }

}  // namespace korvane
