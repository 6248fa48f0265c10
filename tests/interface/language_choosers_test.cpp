// The two language dropdowns: what they select, store and reload.
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/dropdown.h"
#include "interface/get_translate.h"
#include "interface/lang_set.h"
#include "interface/lang_set_first.h"
#include "translation_support.h"

namespace {

using namespace engine;

// Puts a dropdown and one of the two language choosers on a hidden panel, opens it, and checks the
// selected option, the stored Language key and the scene load asked for. LangSet first shows the
// stored language and accepts changes only after its first second, while LangSetFirst stores a
// choice at once. Positions in this list matter: option 1 reads 한국어 but is stored as Korean.
const std::vector<std::string> kOptions = {"English",  "한국어",  "Russian", "Brazilian",
                                           "Japanese", "Turkish", "Spanish"};

class LanguageChoosersTest : public kvtest::TranslationTest {
protected:
    // The panel starts hidden, as in the scenes: its components wake when it opens.
    template <class Chooser>
    Dropdown* MakeChooser(int sceneSelection = 0) {
        auto* panel = Create("LangPanel");
        panel->SetActive(false);
        auto* ddwn = panel->AddComponent<Dropdown>();
        ddwn->AddOptions(kOptions);
        ddwn->SetValue(sceneSelection);
        auto* chooser = panel->AddComponent<Chooser>();
        // Added after SetValue, so the scene's own selection never reaches the chooser as a
        // player's choice. The captured pointer stays good because both components sit on the same
        // panel.
        ddwn->onValueChanged.AddListener([chooser](int lng) { chooser->SetNewLang(lng); });
        panel->SetActive(true);
        return ddwn;
    }
};

TEST_F(LanguageChoosersTest, LangSetSelectsTheStoredLanguageWithoutStoringIt) {
    // Klingon is not among the options, so the dropdown keeps the scene's selection of 3 and the
    // stored name stays.
    const std::pair<const char*, int> cases[] = {{"Japanese", 4}, {"Korean", 1}, {"Spanish", 6}, {"Klingon", 3}};
    for (const auto& [stored, position] : cases) {
        StoreLanguage(stored);
        auto* ddwn = MakeChooser<korvane::LangSet>(3);
        EXPECT_EQ(ddwn->value(), position) << stored;
        EXPECT_EQ(Prefs::GetString("Language"), stored);
    }
    Prefs::DeleteKey("Language");
    // With no stored language the selection goes to 0, not to the scene's 3.
    EXPECT_EQ(MakeChooser<korvane::LangSet>(3)->value(), 0);
    EXPECT_FALSE(Prefs::HasKey("Language"));
    EXPECT_FALSE(SceneManager::loadRequested());
}

TEST_F(LanguageChoosersTest, LangSetIgnoresChangesInItsFirstSecond) {
    WriteLanguage("English", "A\nen-a\n");
    WriteLanguage("Korean", "A\nko-a\n");
    auto* ddwn = MakeChooser<korvane::LangSet>();
    Seconds(0.5f);
    ddwn->SimulateSelect(2);
    EXPECT_FALSE(Prefs::HasKey("Language"));
    EXPECT_FALSE(SceneManager::loadRequested());

    // Now 1.5 s after waking, past the second in which changes are ignored.
    Seconds(1.0f);
    ddwn->SimulateSelect(1);
    EXPECT_EQ(Prefs::GetString("Language"), "Korean");
    EXPECT_TRUE(SceneManager::loadRequested());
    // The general table follows at once.
    EXPECT_EQ(korvane::GetTranslate::currentLanguage, "Korean");
    EXPECT_EQ(korvane::GetTranslate::ByCode("A"), "ko-a");
}

TEST_F(LanguageChoosersTest, LangSetFirstStoresAtOnceWhatTheOptionSays) {
    const std::pair<int, const char*> cases[] = {{1, "Korean"}, {5, "Turkish"}, {0, "English"}};
    for (const auto& [option, stored] : cases) {
        // Option 0 starts from 6, since selecting the option already shown would be no change.
        auto* ddwn = MakeChooser<korvane::LangSetFirst>(option == 0 ? 6 : 0);
        ddwn->SimulateSelect(option);
        EXPECT_EQ(Prefs::GetString("Language"), stored);
        EXPECT_TRUE(SceneManager::loadRequested());
    }
}

TEST_F(LanguageChoosersTest, AChooserWithoutItsDropdownOrWithABadOptionIsLoggedAndChangesNothing) {
    auto* lone = Create("Lone")->AddComponent<korvane::LangSetFirst>();
    lone->SetNewLang(1);
    auto* ddwn = MakeChooser<korvane::LangSetFirst>();
    // The options run from 0 to 6, so 7 and -1 are the nearest values outside. With the lone
    // chooser's call they make the three errors counted below.
    ddwn->GetComponent<korvane::LangSetFirst>()->SetNewLang(7);
    ddwn->GetComponent<korvane::LangSetFirst>()->SetNewLang(-1);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u) << log.Dump();
    EXPECT_FALSE(Prefs::HasKey("Language"));
    EXPECT_FALSE(SceneManager::loadRequested());
}

}  // namespace
