// Language files, the general look-up with its fallbacks, and level texts.
#include "core/level_control.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "interface/get_translate.h"
#include "interface/in_game_gui.h"
#include "interface/text_manager.h"
#include "translation_support.h"

namespace {

using namespace engine;
using korvane::GetTranslate;
using korvane::InGameGUI;
using korvane::TextManager;

// Writes small language files and checks three readers of them, along with the messages they log.
// TextManager holds the table of one file, and GetTranslate keeps a shared static table that
// follows the stored language and falls back to English, then to the code itself. InGameGUI reads
// a file named after the level codename and the language, without such a fallback. Files and the
// stored language have to be in place before the look-up that should see them.
class TextTablesTest : public kvtest::TranslationTest {};

// The expected pairs sit in an ordered map, so a comparison does not depend on the order in which
// the table keeps its entries.
struct FileCase {
    const char* name;
    const char* text;
    std::map<std::string, std::string> expected;
};

TEST_F(TextTablesTest, LinesArePairedFromTheTopWhateverTheLineEnds) {
    // Lines are taken two at a time. "\nX\nY\n\n" gives the four lines "", "X", "Y" and "", hence
    // the pairs ""/"X" and "Y"/"". In "A\nB\nC" the third line has no partner and is dropped.
    const FileCase cases[] = {
        {"odd line dropped", "A\nB\nC", {{"A", "B"}}},
        {"crlf", "A\r\nB\r\n", {{"A", "B"}}},
        {"lone cr, no final end", "A\rB\rC\rD", {{"A", "B"}, {"C", "D"}}},
        {"empty lines are lines", "\nX\nY\n\n", {{"", "X"}, {"Y", ""}}},
        {"single empty last line", "A\nB\n\n", {{"A", "B"}}},
        {"codes are exact", "a\nlow\nA\nhigh\n A\nspaced\n", {{"a", "low"}, {"A", "high"}, {" A", "spaced"}}},
    };
    for (const auto& c : cases) {
        WriteLanguage("T", c.text);
        TextManager table("T");
        // The next line dereferences the table, so a missing one has to end the test here.
        ASSERT_TRUE(table.textTable) << c.name;
        const std::map<std::string, std::string> read(table.textTable->begin(), table.textTable->end());
        EXPECT_EQ(read, c.expected) << c.name;
    }
    // Only the odd line of the first file is worth a word.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << log.Dump();
}

TEST_F(TextTablesTest, BadFilesAreLoggedAndAnswerAbsent) {
    TextManager missing("Klingon");
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Languages/Klingon file not found."));
    // An absent code answers nullopt, not an empty string, so callers can tell it from a code
    // whose value is empty.
    EXPECT_EQ(missing.GetText("A"), std::nullopt);

    // One file holds both faults: A comes twice, and DANGLING is a fifth line without a partner.
    WriteLanguage("T", "A\nfirst\nA\nsecond\nDANGLING");
    TextManager table("T");
    EXPECT_EQ(table.GetText("A"), "first");
    EXPECT_EQ(table.GetText("DANGLING"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Languages/T: code \"A\" appears twice; the first value is kept"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Languages/T: code \"DANGLING\" has no value and is ignored"));

    // A failed reload keeps the table it had.
    std::filesystem::remove(root_ / "Languages/T.txt");
    EXPECT_FALSE(table.LoadLanguage("T"));
    EXPECT_EQ(table.GetText("A"), "first");
}

TEST_F(TextTablesTest, GeneralTextsFallBackToEnglishThenToTheCode) {
    WriteLanguage("English", "A\nen-a\nE\nen-e\nB\nen-b\n");
    WriteLanguage("Russian", "A\nru-a\nE\n\n");
    StoreLanguage("Russian");
    // E has an empty Russian value and is treated like a missing one, so the English text is used.
    // B exists only in English. Z is in neither file and comes back as itself.
    const std::pair<const char*, const char*> cases[] = {
        {"A", "ru-a"}, {"E", "en-e"}, {"B", "en-b"}, {"Z", "Z"}, {"", ""}};
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(GetTranslate::ByCode(code), text) << code;
        // After a miss the table follows the stored setting again.
        EXPECT_EQ(GetTranslate::currentLanguage, "Russian") << code;
    }
}

TEST_F(TextTablesTest, WithoutAStoredOrPresentLanguageEnglishIsUsed) {
    WriteLanguage("English", "A\nen-a\n");
    EXPECT_EQ(GetTranslate::ByCode("A"), "en-a");
    // currentLanguage repeats the stored setting, here nothing, and not the language that supplied
    // the text. That is also why the message names a file with an empty name.
    EXPECT_EQ(GetTranslate::currentLanguage, "");
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Languages/ file not found."));

    StoreLanguage("Turkish");  // stored, but its file is missing
    EXPECT_EQ(GetTranslate::ByCode("A"), "en-a");
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Languages/Turkish file not found."));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(TextTablesTest, AStoredLanguageChangeIsFollowedAtTheNextLookUp) {
    WriteLanguage("English", "A\nen-a\n");
    WriteLanguage("Russian", "A\nru-a\n");
    StoreLanguage("English");
    EXPECT_EQ(GetTranslate::ByCode("A"), "en-a");
    // Nothing asks for a reload here. The look-up itself has to notice that the stored language
    // differs from the one it loaded.
    StoreLanguage("Russian");
    EXPECT_EQ(GetTranslate::ByCode("A"), "ru-a");
    EXPECT_EQ(GetTranslate::currentLanguage, "Russian");
}

TEST_F(TextTablesTest, TheTableLivesUntilAnEngineReset) {
    WriteLanguage("English", "A\nen-a\n");
    GetTranslate::ByCode("A");
    ASSERT_TRUE(GetTranslate::translate);
    // The table is static, so without this reset it would carry one test's texts into the next.
    Engine::Get().Reset();
    EXPECT_FALSE(GetTranslate::translate);
}

class LevelTextsTest : public kvtest::TranslationTest {
protected:
    // A level controller without scene parameters keeps the codename it is given.
    InGameGUI* MakeGui() {
        auto* global = Create("_global");
        // The object stays inactive until both components are added and the codename is set, so
        // start-up already sees "Dock".
        global->SetActive(false);
        global->AddComponent<korvane::LevelControl>()->currentLevelCodename = "Dock";
        auto* gui = global->AddComponent<InGameGUI>();
        global->SetActive(true);
        return gui;
    }
};

TEST_F(LevelTextsTest, LevelTextsComeFromTheLevelFileOfTheChosenLanguageOnly) {
    // ONLYEN is in the general English file and in the level's English file but not in
    // DockRussian. Its absence below shows that neither of the two is used as a fallback.
    WriteLanguage("English", "ONLYEN\nen\n");
    WriteLanguage("DockEnglish", "LEVELDESCR1\nen-level\nONLYEN\nen-level-only\n");
    WriteLanguage("DockRussian", "LEVELDESCR1\nru-level\n");
    StoreLanguage("Russian");
    auto* gui = MakeGui();
    EXPECT_EQ(gui->chosenLanguage, "Russian");
    EXPECT_EQ(gui->GetTranslatedStringByLevel("LEVELDESCR1"), "ru-level");
    EXPECT_EQ(gui->GetTranslatedStringByLevel("ONLYEN"), std::nullopt);

    // Read afresh each time: a rewritten file is seen at once.
    WriteLanguage("DockRussian", "LEVELDESCR1\nru-level-2\n");
    EXPECT_EQ(gui->GetTranslatedStringByLevel("LEVELDESCR1"), "ru-level-2");

    // With the file gone the text is gone at once, unlike a TextManager, which keeps its table
    // after a failed reload.
    std::filesystem::remove(root_ / "Languages/DockRussian.txt");
    EXPECT_EQ(gui->GetTranslatedStringByLevel("LEVELDESCR1"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Languages/DockRussian file not found."));
}

TEST_F(LevelTextsTest, WithNothingStoredLevelTextsAreEnglish) {
    WriteLanguage("DockEnglish", "LEVELDESCR1\nen-level\n");
    // With no stored language the level file is chosen as codename plus "English", here
    // DockEnglish.
    EXPECT_EQ(MakeGui()->GetTranslatedStringByLevel("LEVELDESCR1"), "en-level");
}

TEST_F(LevelTextsTest, TranslateAllMenusReachesInactiveWidgetsAndLevelCodes) {
    // LEVELDESCR2 is given only in the general file, so translating it would mean that a level
    // code had been looked up in the wrong table.
    WriteLanguage("English", "GAMESAVED\nGame saved\nLOADSCREEN\nLoading\nLEVELDESCR2\ngeneral, not level\n");
    WriteLanguage("DockEnglish", "LEVELDESCR1\nFind the key\n");
    auto* gui = MakeGui();
    // Each widget starts out showing its code, since the shown text is what the translation looks
    // up and replaces.
    auto text = [&](const std::string& name, const std::string& shown, Transform* parent) {
        auto* t = Create(name, parent)->AddComponent<Text>();
        t->SetText(shown);
        return t;
    };
    auto* canvas = Create("GuiCanvas", gui->transform());
    auto* saved = text("Saved", "GAMESAVED", canvas->transform());
    auto* panel = Create("Menu", gui->transform());
    // Only the panel is switched off; the caption lies two levels below it. The walk over the
    // menus has to enter inactive objects and go all the way down.
    panel->SetActive(false);
    auto* hidden = text("Caption", "LOADSCREEN", Create("Deep", panel->transform())->transform());
    auto* level = text("Objective", "LEVELDESCR1", panel->transform());
    auto* missing = text("Other", "LEVELDESCR2", canvas->transform());
    // A text that is no known code must survive as it is, such as a price set by the game.
    auto* plain = text("Plain", "$120", canvas->transform());

    gui->TranslateAllMenus();
    EXPECT_EQ(saved->text(), "Game saved");
    EXPECT_EQ(hidden->text(), "Loading");
    EXPECT_EQ(level->text(), "Find the key");
    // A level code never takes a general text.
    EXPECT_EQ(missing->text(), "LEVELDESCR2");
    EXPECT_TRUE(log.Contains(LogLevel::Message, "LEVELDESCR2 not found in translation"));
    EXPECT_EQ(plain->text(), "$120");

    // Texts that are no longer codes pass a second time unchanged.
    gui->TranslateAllMenus();
    EXPECT_EQ(saved->text(), "Game saved");
    EXPECT_EQ(level->text(), "Find the key");
}

}  // namespace
