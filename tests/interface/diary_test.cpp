// Diary pages: one page per language with the English one as fallback, the
// background picture, one page at a time and the back button.
#include <string>
#include <vector>

#include "engine/base/time.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "interface/diary_helper.h"
#include "interface/standard_note_element.h"
#include "menu_fixture.h"

namespace {

using korvane::DiaryHelper;
using korvane::LevelControl;

// Works on resource files it writes itself. Letter exists in English and Russian, Map in English
// only, and nothing exists in Turkish, which makes Turkish the language for the fallback. The
// files are written before the level loads, and the tests begin once the level's start is over.
class DiaryTest : public kvtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        WriteResource("Diary/LetterEnglish.txt", "Dear Tovan,\nthe gate is shut.");
        WriteResource("Diary/LetterRussian.txt", "Дорогой Тован");
        WriteResource("Diary/MapEnglish.txt", "North is up.");
        gui = Load();
        PastLevelStart();
    }
    // The page texts under the diary's content, pages destroyed this frame left out.
    std::vector<std::string> Pages() const {
        // A replaced page can still be among the children until its destruction is carried out, so
        // it is filtered out here. Use childCount() to see whether it is really gone.
        std::vector<std::string> out;
        for (engine::Transform* page : gui->diaryContent->children())
            if (!page->gameObject()->destroying())
                out.push_back(page->GetComponent<korvane::StandardNoteElement>()->selfText->text());
        return out;
    }
    engine::Button* BackButton() const {
        return gui->diaryPanel->transform()->Find("BackButton")->GetComponent<engine::Button>();
    }
    // Reads the holder's own flag, so a parent that is switched off would not show here.
    bool HudShown() const { return LevelControl::guiHolder->gameObject()->activeSelf(); }

    korvane::InGameGUI* gui = nullptr;
};

TEST_F(DiaryTest, ThePageOfTheStoredLanguageElseTheEnglishOne) {
    struct Case {
        const char* language;  // nullptr: nothing stored
        std::string page;
    };
    // Each expected text begins with a line break that the file does not contain. Turkish has no
    // file and no stored language names none, so both end at the English page.
    const std::vector<Case> cases = {
        {"Russian", "\nДорогой Тован"},
        {"Turkish", "\nDear Tovan,\nthe gate is shut."},
        {nullptr, "\nDear Tovan,\nthe gate is shut."},
    };
    // The cases share one level and no page is closed between them. The single expected text
    // therefore also proves that opening a page removes the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "none");
        if (c.language) engine::Prefs::SetString("Language", c.language);
        else engine::Prefs::DeleteKey("Language");
        DiaryHelper::OpenStandardDiary("Letter", 0);
        Frames(1);
        EXPECT_EQ(Pages(), std::vector<std::string>{c.page});
        EXPECT_TRUE(Shown(gui->diaryPanel));
        EXPECT_FALSE(HudShown());
    }
}

TEST_F(DiaryTest, APageMissingInEveryLanguageIsLoggedAndTheDiaryStaysShut) {
    engine::Prefs::SetString("Language", "Turkish");
    // Lost exists in neither Turkish nor English. The message names the English path, the last one
    // that could have helped.
    DiaryHelper::OpenStandardDiary("Lost", 0);
    Frames(1);
    EXPECT_TRUE(log.Contains("Diary/LostEnglish not found: the diary stays closed"));
    EXPECT_FALSE(Shown(gui->diaryPanel));
    EXPECT_TRUE(HudShown());
    // No empty page may be left behind under the content by the failed opening.
    EXPECT_EQ(gui->diaryContent->childCount(), 0);
}

TEST_F(DiaryTest, TheBackgroundFollowsThePictureCode) {
    // Only codes 0 and 1 have a picture. A code on either side of them, 2 or -1, clears the
    // picture, so nothing remains from the case before.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "NoteBackground"}, {1, "NoteBackgroundTsantsa"}, {2, "none"}, {-1, "none"}};
    for (const auto& [code, sprite] : cases) {
        SCOPED_TRACE(code);
        DiaryHelper::OpenStandardDiary("Map", code);
        // No frame runs between the call and this check, so the picture has to be set during the
        // call.
        EXPECT_EQ(SpriteName(gui->diaryPic.get()), sprite);
    }
}

TEST_F(DiaryTest, ANewPageReplacesTheOldAndOneBackClickClosesIt) {
    DiaryHelper::OpenStandardDiary("Letter", 0);
    Frames(1);
    DiaryHelper::OpenStandardDiary("Map", 1);
    Frames(1);
    EXPECT_EQ(Pages(), std::vector<std::string>{"\nNorth is up."});
    // Unlike Pages(), this count includes pages that are waiting for destruction, so it proves
    // that the frame in between really removed the first one.
    EXPECT_EQ(gui->diaryContent->childCount(), 1);
    // The first page went, and its listener with it.
    EXPECT_EQ(BackButton()->onClick.listenerCount(), 1);

    // The level keeps running under the page.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    EXPECT_TRUE(BackButton()->SimulateClick());
    // The panel and the HUD must switch within the click itself, as no frame is stepped before
    // these checks.
    EXPECT_FALSE(Shown(gui->diaryPanel));
    EXPECT_TRUE(HudShown());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(DiaryTest, ThePageFitsItsScrollView) {
    DiaryHelper::OpenStandardDiary("Letter", 0);
    Frames(1);
    auto* note = gui->diaryContent->GetChild(0)->GetComponent<korvane::StandardNoteElement>();
    // The content takes its height from the text, so a longer page gives a longer scroll range. It
    // adds no width of its own.
    EXPECT_EQ(note->contentRect->sizeDelta(), engine::Vector2(0, note->selfTextRect->rect().height));
    EXPECT_EQ(note->selfTextRect->offsetMin().x, 40);
    EXPECT_EQ(note->transform()->localScale(), engine::Vector3(1, 1, 1));
}

}  // namespace
