// The main menu scene: the start-up checks, the labels, the loads through the
// loading screen, the screen size, the chapter and arena lists, the rating
// button, the editions and the pages it opens.
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "arena/exp.h"
#include "engine/app/application.h"
#include "engine/base/time.h"
#include "engine/render/screen.h"
#include "engine/resources/resources.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/sprite.h"
#include "interface/beta_loader.h"
#include "interface/hide_by_id.h"
#include "interface/rate_us_blinker.h"
#include "interface/splash_screen_menu.h"
#include "interface/text_manager.h"
#include "main_menu_fixture.h"

namespace {

using namespace engine;
using korvane::MainMenu;

// Opens the real main menu scene and uses it as a player would, finding panels and buttons by
// their object paths. The menu reads its preferences, edition and screen size while starting, so a
// test sets these first and opens the menu afterwards. Tests that click let at least two seconds
// pass after opening. Loads through the loading screen are followed by stepping time past its
// one-second fade, and tables of cases call Fresh so that no stored value leaks from one row to
// the next.
constexpr const char* kResources = "/Menu/Resources";
constexpr const char* kLanguage = "/Menu/FirstLanguage";
constexpr const char* kMain = "/Menu/Main";
constexpr const char* kDifficulty = "/Menu/Difficulty";
constexpr const char* kConfirm = "/Menu/ChapterConfirm";
constexpr const char* kStartLabel = "/Menu/Main/Start/Label";

class MainMenuTest : public kvtest::MainMenuSceneTest {
protected:
    // The panels a player sees: resources, language, main.
    static std::vector<bool> Panels() { return {Shown(kResources), Shown(kLanguage), Shown(kMain)}; }
    static korvane::SplashScreenMenu* Splash() { return Get<korvane::SplashScreenMenu>("/LoadScreenCanvas"); }
    static Sprite* Picture(int i) { return Resources::Load<Sprite>(fmt::format("Textures/LoadScreens/{}", i)); }
    static Sprite* ShownPicture() { return Get<Image>("/LoadScreenCanvas/Black/Picture")->sprite(); }
    // The fade-in is running; its second ends with the load.
    void ExpectLoadAfterTheFade(int scene, int picture) {
        EXPECT_TRUE(Shown("/LoadScreenCanvas/Black"));
        EXPECT_EQ(ShownPicture(), Picture(picture));
        // Two missing sprites would compare equal above, so the expected picture must also exist.
        EXPECT_NE(Picture(picture), nullptr);
        // Opening the menu may already have counted as a load, so the number is compared with
        // itself rather than with zero.
        const std::size_t loads = SceneManager::loadsMade().size();
        Seconds(0.9f);
        EXPECT_EQ(SceneManager::loadsMade().size(), loads) << "not before the loading screen is in";
        // 1.1 s in total, just past the one-second fade.
        Seconds(0.2f);
        EXPECT_EQ(LastLoad(), scene) << log.Dump();
    }
};

TEST_F(MainMenuTest, ALevelLeftPausedIsUndone) {
    // The values a paused level runs at; the menu's start must bring back normal speed by itself.
    Time::SetTimeScale(0.01f);
    Time::SetFixedDeltaTime(0.001f);
    OpenMenuIn("English");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(MainMenuTest, ResourceCheckDecidesWhetherTheMenuOpens) {
    struct Case {
        const char* name;
        // Without a value the file is not written at all.
        std::optional<std::string> restest;
        bool languageStored;
        std::vector<bool> panels;  // resources, language, main
        // Null means that the log must hold no error.
        const char* error;
    };
    // The rows fix the order of the checks. A missing file shows the resources panel even on a
    // first run, but a wrong first line is noticed only once a language is stored. The comparison
    // is exact: with CRLF ends the first line still carries its carriage return and is refused.
    const Case cases[] = {
        {"readable", "RESTEST1\nfine\n", true, {false, false, true}, nullptr},
        {"one line without an end", "RESTEST1", true, {false, false, true}, nullptr},
        {"CRLF line ends", "RESTEST1\r\nfine\r\n", true, {true, false, false}, "does not begin with the line RESTEST1"},
        {"another first line", "RESTEST2\n", true, {true, false, false}, "does not begin with the line RESTEST1"},
        {"missing", std::nullopt, true, {true, false, false}, "Settings/RESTEST can't be read"},
        {"missing on a first run", std::nullopt, false, {true, false, false}, "Settings/RESTEST can't be read"},
        // The language comes first; the check line is only read once one is stored.
        {"wrong on a first run", "RESTEST2\n", false, {false, true, false}, nullptr},
    };
    for (const Case& c : cases) {
        Fresh();
        UseOwnResources();
        // Written for every row, so the check file and the stored language are the only things
        // that vary.
        WriteResource("Languages/English.txt", "STARTNEWGAME\nNew game\n");
        WriteResource("Settings/Exp.txt", "0:60:120:16:2:1:500:1:300\n");
        if (c.restest) WriteResource("Settings/RESTEST.txt", *c.restest);
        if (c.languageStored) Prefs::SetString("Language", "English");
        OpenMenu();
        EXPECT_EQ(Panels(), c.panels) << c.name;
        if (c.error) EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name << "\n" << log.Dump();
        else EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.name << "\n" << log.Dump();
    }
}

TEST_F(MainMenuTest, FirstRunAsksForTheLanguageThenReopensTranslated) {
    OpenMenu();
    EXPECT_EQ(Panels(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "lost saves"));
    EXPECT_EQ(Prefs::HasKey("OrigSceenWidth"), false) << "nothing else happens on a first run";

    auto* choice = Get<Dropdown>("/Menu/FirstLanguage/FirstChoice");
    ASSERT_NE(choice, nullptr);
    // Position 3 of this dropdown is Russian, although the list in the settings has Russian at
    // position 2: the two lists can't share positions.
    ASSERT_TRUE(choice->SimulateSelect(3));
    EXPECT_EQ(Prefs::GetString("Language"), "Russian");
    // The choice only asks for the load; these frames carry it out and run the start steps of the
    // reopened menu.
    Frames(2);
    EXPECT_EQ(LastLoad(), 0);
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(TextOf(kStartLabel), "Новая игра");
    EXPECT_EQ(TextOf("/Menu/Main/SettingsButton/Label"), "Настройки");
    // Dropdown options are translated as well as labels. Position 2 is the hard setting, the same
    // number that the Hard button stores as Difficulty.
    EXPECT_EQ(Get<Dropdown>("/Menu/Settings/DifficultyChoice")->options()[2].text, "Сложно");
    EXPECT_EQ(TextOf("/LoadScreenCanvas/Black/Text"), "Загрузка...");
}

TEST_F(MainMenuTest, LanguageNamesInTheDropdownsStayAsTheyAre) {
    OpenMenuIn("Russian");
    const auto& options = Get<Dropdown>("/Menu/Settings/Language")->options();
    std::vector<std::string> texts;
    for (const auto& o : options) texts.push_back(o.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"English", "한국어", "Russian", "Brazilian", "Japanese", "Turkish",
                                               "Spanish"}));
}

TEST_F(MainMenuTest, ANewGameChoosesTheDifficultyAndStartsAtSceneOne) {
    // Set beforehand to show that starting a new game removes it.
    Prefs::SetInt("DryStart", 1);
    OpenMenuIn("English");
    EXPECT_EQ(TextOf(kStartLabel), "New game");
    EXPECT_TRUE(Menu()->startnewGame);
    Seconds(2.1f);
    Click("/Menu/Main/Start");
    EXPECT_FALSE(Shown(kMain));
    EXPECT_TRUE(Shown(kDifficulty));
    // For a new game the Start button only opens this panel; choosing a difficulty is what begins
    // the load.
    Click("/Menu/Difficulty/Hard");
    EXPECT_EQ(Prefs::GetInt("Difficulty", -1), 2);
    EXPECT_FALSE(Prefs::HasKey("DryStart")) << "the level restores its own save";
    ExpectLoadAfterTheFade(1, 1);
}

TEST_F(MainMenuTest, ContinueLoadsTheLastPlayedLevel) {
    Prefs::SetInt("LastPlayedLevel", 3);
    Prefs::SetInt("DryStart", 1);
    OpenMenuIn("English");
    EXPECT_EQ(TextOf(kStartLabel), "Continue");
    EXPECT_FALSE(Menu()->startnewGame);
    Seconds(2.1f);
    Click("/Menu/Main/Start");
    // Continuing goes straight to the load, with no question about difficulty.
    EXPECT_FALSE(Shown(kDifficulty));
    EXPECT_FALSE(Prefs::HasKey("DryStart"));
    ExpectLoadAfterTheFade(3, 3);
}

TEST_F(MainMenuTest, ALastPlayedLevelOutsideTheBuildListContinuesAtSceneOne) {
    // One index past the build list, the menu's own scene 0, and a negative one.
    for (int stored : {42, 0, -3}) {
        Fresh();
        Prefs::SetInt("LastPlayedLevel", stored);
        OpenMenuIn("English");
        // The label follows the presence of the key, so even an unusable level reads as a game to
        // continue.
        EXPECT_EQ(TextOf(kStartLabel), "Continue");
        EXPECT_EQ(Menu()->levelToContinue, 1) << stored;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, fmt::format("LastPlayedLevel {} is not a level", stored)))
            << log.Dump();
        EXPECT_EQ(Prefs::GetInt("LastPlayedLevel"), stored) << "the stored progress stays";
    }
}

TEST_F(MainMenuTest, AChapterStartsFreshAndCancellingGoesBackToTheLastLevel) {
    // Chapter 2's button is hidden without this key and could not be pressed.
    Prefs::SetInt("Level2IsOpened", 1);
    Prefs::SetInt("LastPlayedLevel", 3);
    OpenMenuIn("English");
    Seconds(2.1f);
    Click("/Menu/Main/Chapter2");
    // The chapter is taken over before the player confirms. No must therefore put 3 back, or
    // Continue would later load chapter 2.
    EXPECT_EQ(Menu()->levelToContinue, 2);
    EXPECT_TRUE(Shown(kConfirm));
    Click("/Menu/ChapterConfirm/No");
    EXPECT_EQ(Menu()->levelToContinue, 3);
    EXPECT_FALSE(Shown(kConfirm));

    Click("/Menu/Main/Chapter2");
    Click("/Menu/ChapterConfirm/Yes");
    // The opposite of Continue, which removes the key: here the level is told not to restore its
    // save.
    EXPECT_EQ(Prefs::GetInt("DryStart", -1), 1);
    ExpectLoadAfterTheFade(2, 2);
}

TEST_F(MainMenuTest, AChapterOutsideTheListChoosesNothing) {
    OpenMenuIn("English");
    // Called directly, as the scene's three chapter buttons can't ask for a seventh.
    Menu()->LoadChapter(7);
    EXPECT_FALSE(Shown(kConfirm));
    EXPECT_EQ(Menu()->levelToContinue, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "chapter 7 is not in the list of 3")) << log.Dump();
}

TEST_F(MainMenuTest, ChaptersAreListedOnceReachedUnlessAlwaysOpen) {
    OpenMenuIn("English");
    EXPECT_EQ(
        (std::vector<bool>{Shown("/Menu/Main/Chapter1"), Shown("/Menu/Main/Chapter2"), Shown("/Menu/Main/Chapter3")}),
        (std::vector<bool>{true, false, false}));
    Fresh();
    // Only the third level is marked, and chapter 2 stays hidden: a button follows its own key,
    // not the furthest level reached.
    Prefs::SetInt("Level3IsOpened", 1);
    OpenMenuIn("English");
    EXPECT_EQ(
        (std::vector<bool>{Shown("/Menu/Main/Chapter1"), Shown("/Menu/Main/Chapter2"), Shown("/Menu/Main/Chapter3")}),
        (std::vector<bool>{true, false, true}));
}

TEST_F(MainMenuTest, AnArenaIsFramedAndLoadsWithTheArenaPicture) {
    OpenMenuIn("English");
    Seconds(2.1f);
    const char* frame = "/Menu/Main/Arenas/Depot/Frame";
    EXPECT_FALSE(Shown(frame));
    Click("/Menu/Main/Arenas/Depot");
    EXPECT_TRUE(Shown(frame));
    EXPECT_EQ(Menu()->arenaToLoad, 9);
    // Choosing another arena must take the frame off the earlier one.
    Menu()->ConfigureLoadArena(4);
    EXPECT_FALSE(Shown(frame));

    // With no arena chosen the play button loads scene 9.
    Menu()->arenaToLoad = 0;
    Click("/Menu/Main/PlayArena");
    // For levels 1 to 3 the picture has the scene's number, but arena scene 9 comes with picture
    // 8.
    ExpectLoadAfterTheFade(9, 8);
}

TEST_F(MainMenuTest, TheMenuRunsAtTheFirstScreenSizeAndLevelsAtTheStoredFactor) {
    struct Case {
        std::optional<float> factor;
        std::optional<Screen::ResolutionRequest> level;  // asked before the level loads
        const char* error;
    };
    // The factor applies to both sides: 0.5 of 1920x1080 is 960x540, and 0.75 is 1440x810. At 0.9
    // the level already stays at full size, with no request made. A factor of 0 is reported and
    // likewise changes nothing.
    const Case cases[] = {
        {0.5f, Screen::ResolutionRequest{960, 540, true}, nullptr},
        {0.75f, Screen::ResolutionRequest{1440, 810, true}, nullptr},
        {0.9f, std::nullopt, nullptr},
        {1.0f, std::nullopt, nullptr},
        {std::nullopt, std::nullopt, nullptr},
        {0.0f, std::nullopt, "ResolutionSet 0 is no screen size"},
    };
    for (const Case& c : cases) {
        Fresh();
        Screen::SetSize(1920, 1080);
        if (c.factor) Prefs::SetFloat("ResolutionSet", *c.factor);
        OpenMenuIn("English");
        ASSERT_FALSE(Screen::resolutionRequests().empty());
        // Opening the menu asks for the full size whatever the factor, so a return from a scaled
        // level is undone.
        EXPECT_EQ(Screen::resolutionRequests().back(), (Screen::ResolutionRequest{1920, 1080, true}));
        const std::size_t before = Screen::resolutionRequests().size();
        // Skips the difficulty panel; the wait after it covers the fade.
        Menu()->StartGame();
        Seconds(1.1f);
        ASSERT_EQ(LastLoad(), 1);
        const auto& requests = Screen::resolutionRequests();
        const std::string name = c.factor ? std::to_string(*c.factor) : "absent";
        if (c.level) {
            // Exactly one request more, so the size is not asked for twice on the way into the
            // level.
            ASSERT_EQ(requests.size(), before + 1) << name;
            EXPECT_EQ(requests.back(), *c.level) << name;
        } else {
            EXPECT_EQ(requests.size(), before) << name;
        }
        // An absent factor is stored as 1 by the menu, since a missing key would read as -1 here.
        // The refused 0 stays in the store as it was.
        EXPECT_FLOAT_EQ(Prefs::GetFloat("ResolutionSet", -1), c.factor.value_or(1.0f)) << name;
        if (c.error) EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << log.Dump();
        else EXPECT_EQ(log.Count(LogLevel::Error), 0u) << name << "\n" << log.Dump();
    }
}

TEST_F(MainMenuTest, TheFirstScreenSizeEverSeenIsKept) {
    // A size stored on an earlier run wins over the current 1920x1080.
    Prefs::SetInt("OrigSceenWidth", 1280);
    Prefs::SetInt("OrigSceenHeight", 720);
    Prefs::SetFloat("ResolutionSet", 0.5f);
    Screen::SetSize(1920, 1080);
    OpenMenuIn("English");
    EXPECT_EQ(Screen::resolutionRequests().back(), (Screen::ResolutionRequest{1280, 720, true}));
    Menu()->LoadArena(9);
    Seconds(1.1f);
    // Half of the stored 1280x720, not of the current screen, which would give 960x540. Arenas use
    // the factor just as levels do.
    EXPECT_EQ(Screen::resolutionRequests().back(), (Screen::ResolutionRequest{640, 360, true}));
}

TEST_F(MainMenuTest, TheRatingButtonBlinksOnceChapterTwoIsOpenUntilPressed) {
    const char* rate = "/Menu/Main/RateUs";
    OpenMenuIn("English");
    // A little over two seconds, long enough for a blink to have shown.
    Frames(130);
    EXPECT_FALSE(Get<korvane::RateUsBlinker>(rate)->blink) << "chapter 2 not reached";

    Fresh();
    Prefs::SetInt("Level2IsOpened", 1);
    // Fresh restarted the engine, so the clock is run past the blink interval before the menu
    // exists. Without this the first change would not be due on the opening frame.
    Seconds(1.5f);  // the game has run a while before the menu opens
    OpenMenuIn("English");
    auto* image = Get<Image>(rate);
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 1})) << "the first change comes at once";
    // Each step of 1.1 s crosses the one-second interval once, so the colour flips exactly once
    // per check.
    Seconds(1.1f);
    EXPECT_EQ(image->color(), (Color{1, 1, 1, 1}));
    Seconds(1.1f);
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 1}));
    // Stops in the middle of a red phase, so the white seen after the click comes from the press
    // and not from the next blink.
    Seconds(0.5f);
    Click(rate);
    EXPECT_EQ(image->color(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(Prefs::GetInt("MoreGamesSeen2", -1), 1);
    EXPECT_EQ(Application::openedURLs().back(), "market://details?id=com.tallowGlen.Korvane2");

    // No Fresh here: the key stored by the press must survive into this second visit and keep the
    // button still.
    OpenMenuIn("English");
    Seconds(3.0f);
    EXPECT_FALSE(Get<korvane::RateUsBlinker>(rate)->blink);
    EXPECT_EQ(Get<Image>(rate)->color(), (Color{1, 1, 1, 1}));
}

TEST_F(MainMenuTest, EachEditionShowsItsOwnCommunityButtons) {
    struct Case {
        const char* id;
        const char* language;
        std::vector<bool> shown;  // Facebook, rating, VK
        bool korean;
    };
    // The standard edition adds the VK button only for Russian, while the RuStore edition shows VK
    // alone even in English.
    const Case cases[] = {
        {MainMenu::kStandardEdition, "English", {true, true, false}, false},
        {MainMenu::kStandardEdition, "Russian", {true, true, true}, false},
        {MainMenu::kRuStoreEdition, "English", {false, false, true}, false},
        // The Korean edition keeps the buttons as the scene has them.
        {MainMenu::kKoreanEdition, "Korean", {true, true, true}, true},
    };
    for (const Case& c : cases) {
        Fresh();
        // Must come before the menu opens, because the start steps choose the buttons by this
        // identifier.
        Application::SetIdentifier(c.id);
        OpenMenuIn(c.language);
        EXPECT_EQ((std::vector<bool>{Shown("/Menu/Main/Fb"), Shown("/Menu/Main/RateUs"), Shown("/Menu/Main/Vk")}),
                  c.shown)
            << c.id << " " << c.language;
        EXPECT_TRUE(log.Contains(LogLevel::Message, std::string("App ID is ") + c.id));
        // The flag alone tells the Korean edition apart here, as the logos below come out the same
        // for every row.
        EXPECT_EQ(Get<korvane::HideById>("/Menu")->isKorean, c.korean) << c.id;
        // Every edition ends with the standard objects shown.
        EXPECT_TRUE(Shown("/Menu/Main/StandardLogo")) << c.id;
        EXPECT_FALSE(Shown("/Menu/Main/KoreanLogo")) << c.id;
    }
}

TEST_F(MainMenuTest, StoreAndCommunityButtonsOpenTheirPages) {
    Application::SetIdentifier(MainMenu::kRuStoreEdition);
    OpenMenuIn("Russian");
    Seconds(2.1f);
    struct Case {
        const char* button;
        const char* url;
    };
    for (const Case& c : {Case{"/Menu/Main/Vk", "https://vk.com/tallowglen"},
                          {"/Menu/Main/FirstTitle", "market://details?id=com.tallowglen.Korvane"},
                          {"/Menu/Main/SiblingTitle", "market://details?id=com.tallowGlen.KorvaneDuskwend"}}) {
        Click(c.button);
        ASSERT_FALSE(Application::openedURLs().empty());
        EXPECT_EQ(Application::openedURLs().back(), c.url) << c.button;
    }
    // The RuStore edition hides the Facebook and rating buttons, so their handlers are called
    // directly.
    Menu()->FbGroup();
    EXPECT_EQ(Application::openedURLs().back(), "https://www.facebook.com/tallowglen");
    Menu()->RateUs();
    EXPECT_EQ(Application::openedURLs().back(), "market://details?id=com.tallowGlen.Korvane2");
    // Three clicks and two calls, with one page opened by each.
    EXPECT_EQ(Application::openedURLs().size(), 5u);
}

TEST_F(MainMenuTest, TheResourcesMessageIsEnglishOrRussianAndOtherwiseTheScenes) {
    struct Case {
        const char* language;
        const char* begins;
    };
    for (const Case& c : {Case{"English", "Game resources not found.\nIt looks like"},
                          {"Russian", "Файлы игры не найдены.\nПохоже"},
                          {"Spanish", "No se pudieron leer los archivos del juego."}}) {
        Fresh();
        OpenMenuIn(c.language);
        // The resources are readable here, so the failure panel is opened by hand; it must also
        // close the main panel that is already showing.
        Menu()->OpenResourcesFail();
        EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false})) << c.language;
        // Only the beginning is compared. Spanish has no text of its own in the code's choice and
        // keeps the message written in the scene.
        EXPECT_TRUE(TextOf("/Menu/Resources/Message").starts_with(c.begins)) << TextOf("/Menu/Resources/Message");
    }
}

TEST_F(MainMenuTest, MenuTextsFallBackToEnglishAndThenToTheCode) {
    struct Case {
        const char* language;
        const char* code;
        const char* text;
    };
    // The search goes from the chosen language to English and then to the code itself. REPLACE has
    // no Russian text and reads in English, Klingon has no table at all, and NOSUCHCODE is in
    // neither table.
    for (const Case& c : {Case{"Russian", "QUIT", "Выход"},
                          {"Russian", "REPLACE", "Replace"},
                          {"Klingon", "QUIT", "Quit"},
                          {"English", "NOSUCHCODE", "NOSUCHCODE"}}) {
        // The lookup is static and needs only this field, so no menu is opened.
        MainMenu::chosenLanguage = c.language;
        EXPECT_EQ(MainMenu::GetMenuTranslatedString(c.code), c.text) << c.language << " " << c.code;
    }
    UseOwnResources();
    // A table holds a code on one line and its text on the next, so here QUIT is present with an
    // empty text.
    WriteResource("Languages/Turkish.txt", "QUIT\n\n");
    WriteResource("Languages/English.txt", "QUIT\nQuit\n");
    MainMenu::chosenLanguage = "Turkish";
    EXPECT_EQ(MainMenu::GetMenuTranslatedString("QUIT"), "Quit") << "an empty text counts as missing";
}

TEST_F(MainMenuTest, AMenuInALanguageWithoutATableReadsInEnglish) {
    OpenMenuIn("Klingon");
    EXPECT_EQ(TextOf(kStartLabel), "New game");
    EXPECT_EQ(TextOf("/Menu/Main/Quit/Label"), "Quit");
    // A missing table is only a message, not an error, because the English texts take its place.
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Languages/Klingon file not found.")) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(MainMenuTest, TheArenaBadgeShowsTheStoredArenaLevel) {
    Prefs::SetInt("ExpLvlW4", 1);
    Prefs::SetFloat("ExpExpW4", 450);
    OpenMenuIn("English");
    EXPECT_EQ(TextOf("/Menu/Main/ExpBadge/ExpText"), "LVL:1");
    // 450 points at level 1 fill half of the bar under the game's own experience settings.
    EXPECT_FLOAT_EQ(Get<Image>("/Menu/Main/ExpBadge/ExpBar")->fillAmount(), 0.5f);
}

TEST_F(MainMenuTest, TestButtonsLoadAtOnceWithOrWithoutTheSave) {
    OpenMenuIn("English");
    auto* beta = Create("Beta")->AddComponent<korvane::BetaLoader>();
    // Present at first, so that LoadLevel has something to remove; RestartLevel then writes it
    // again.
    Prefs::SetInt("DryStart", 1);
    beta->LoadLevel(4);
    EXPECT_FALSE(Prefs::HasKey("DryStart"));
    // No time is stepped between the call and this check: these loads bypass the loading screen's
    // fade. Each later request replaces the pending one.
    EXPECT_EQ(SceneManager::pendingLoad()->buildIndex, 4);
    beta->RestartLevel(5);
    EXPECT_EQ(Prefs::GetInt("DryStart", -1), 1);
    EXPECT_EQ(SceneManager::pendingLoad()->buildIndex, 5);
    Menu()->LoadNetworkTest();
    EXPECT_EQ(SceneManager::pendingLoad()->buildIndex, 8);
}

// A code missing from a language shows as the code itself; a code named like a
// language would turn the language lists' options into other words.
TEST_F(MainMenuTest, NoMenuTextIsLeftAsACodeAndNoCodeIsALanguageName) {
    for (const char* language : {"English", "Korean", "Russian", "Brazilian", "Japanese", "Turkish", "Spanish"}) {
        Fresh();
        OpenMenuIn(language);
        // The argument takes in inactive children, so texts on panels that are still closed are
        // checked too.
        for (const Text* text : Menu()->GetComponentsInChildren<Text>(true)) {
            const std::string& shown = text->text();
            // A guess by shape: longer than two characters and made only of capitals and digits.
            // QUIT would be caught, while LVL:1 passes because of its colon and a two-letter label
            // because of its length. A new label that is rightly written in capitals alone would
            // fail here.
            const bool looksLikeACode =
                shown.size() > 2 &&
                shown.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos;
            EXPECT_FALSE(looksLikeACode) << language << ": " << shown << " at " << text->gameObject()->name();
        }
        const korvane::TextManager table(language);
        // Stops the test if the table did not load, since the lookups below would then prove
        // nothing.
        ASSERT_TRUE(table.textTable) << language;
        // Names are tried both as stored and as shown, because Korean appears in the lists as 한국어.
        for (const char* name :
             {"English", "Korean", "한국어", "Russian", "Brazilian", "Japanese", "Turkish", "Spanish"})
            EXPECT_FALSE(table.GetText(name)) << language << " defines " << name;
    }
}

}  // namespace
