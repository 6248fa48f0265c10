#pragma once
// Scene 0: checks that the game's files can be read, offers the first-run
// language choice, translates the menu, restores the screen size and loads the
// story, a chapter or an arena through its loading screen. One class over
// several files: main_menu_flows.cpp holds the buttons' operations.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "interface/levels.h"

namespace korvane {

class SplashScreenMenu;

class MainMenu : public engine::Component {
    KV_COMPONENT(MainMenu, engine::Component)
public:
    static constexpr const char* kResourceCheck = "Settings/RESTEST";
    static constexpr const char* kResourceCheckLine = "RESTEST1";
    static constexpr const char* kLastPlayedLevelKey = "LastPlayedLevel";
    static constexpr const char* kDifficultyKey = "Difficulty";
    static constexpr const char* kDryStartKey = "DryStart";
    static constexpr const char* kOrigWidthKey = "OrigSceenWidth";
    static constexpr const char* kOrigHeightKey = "OrigSceenHeight";
    // The editions, told by the application identifier.
    static constexpr const char* kStandardEdition = "com.tallowGlen.Korvane2";
    static constexpr const char* kRuStoreEdition = "com.tallowGlen.Korvane2.rustore";
    static constexpr const char* kKoreanEdition = "com.tallowGlen.Korvane2KB";
    static constexpr int kArenaPicture = 8;
    static constexpr int kDefaultArena = 9;
    static constexpr int kNetworkTestScene = 8;
    static constexpr float kFullResolutionFactor = 0.9f;

    static std::string chosenLanguage;
    engine::Vector2 originalScreenSize{0, 0};
    std::vector<Levels> levelsInOrder;
    int levelToContinue = 1;
    engine::Ref<SplashScreenMenu> splash;
    engine::Ref<engine::Text> startText;
    engine::Ref<engine::Transform> firstLanguage;
    engine::Ref<engine::Transform> mainPart;
    engine::Ref<engine::Transform> diffSelect;
    engine::Ref<engine::Transform> resourcesPanel;
    engine::Ref<engine::Text> warningText;
    engine::Ref<engine::Transform> chapterWarning;
    bool startnewGame = false;
    static std::optional<std::string> resFile;
    static std::vector<std::string> resList;
    int arenaToLoad = 0;
    engine::Ref<engine::Transform> arenaChaptersList;
    engine::Ref<engine::GameObject> vkButton;
    engine::Ref<engine::GameObject> fbButton;
    engine::Ref<engine::GameObject> rateUS;

    void Awake() override;
    virtual void LoadLanguage();
    virtual void OpenKV1();
    virtual void OpenKVD();
    virtual void TranslateMainMenu();
    virtual void StartButton();
    virtual void SetDifficultyAndStart(int diff);
    virtual void StartGame();
    virtual void LoadLevel();
    virtual void ChangeResolution();
    virtual void LoadChapter(int chap);
    virtual void CancelLoadChapter();
    virtual void ProceedLoadingChapter();
    virtual void ConfigureLoadArena(int chap);
    virtual void LoadArena();
    virtual void LoadArena(int chap);
    virtual void ActualLoadArena();
    virtual void Quit();
    virtual void TranslateAllMenus();
    virtual void StoreAndLoadScreenRes();
    virtual void DryStart();
    virtual void DelDryStart();
    virtual void OpenResourcesFail();
    virtual void LoadNetworkTest();
    virtual void RateUs();
    virtual void VkGroup();
    virtual void FbGroup();

    // The menu's texts: the chosen language, then English, then the code itself.
    static std::string GetMenuTranslatedString(const std::string& code);
    void ChooseSocialPanel();

    static void ResetStatics();

private:
    // The loading screen fades in over the picture; `load` runs once it is shown.
    void FadeInThenCall(int picture, engine::Name load);
    // The stored last story level, when it is one of the build list's scenes.
    int StoredLevelToContinue() const;
};

}  // namespace korvane
