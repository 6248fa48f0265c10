// The store's purchase buttons, the menu's choice of bot and the sector-pass
// lock, in a small arena.
#include <string>

#include <gtest/gtest.h>

#include "arena/arena_sector_pass_opener.h"
#include "arena/arena_status.h"
#include "arena/arena_store.h"
#include "arena/arena_support_button_menu.h"
#include "arena/exp.h"
#include "arena/store_button_parts.h"
#include "core/level_control.h"
#include "engine/physics/collider.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "player/player_messages.h"
#include "support/arena_fixture.h"

namespace {

using namespace engine;
using korvane::ArenaStatus;
using korvane::ArenaStore;
using korvane::Exp;
using korvane::LevelControl;
namespace sb = korvane::store_button;

// Adds readers for a button's clickable state and an image's tint, both looked up by the widget's
// path in the loaded arena.
class StoreButtonsTest : public kvtest::ArenaTest {
protected:
    static bool Interactable(const std::string& path) { return Part<Button>(path)->interactable(); }
    static Color Tint(const std::string& path) { return Part<Image>(path)->color(); }
};

// Level and price are separate conditions for a purchase, and owning the weapon lifts both. The
// level picture keeps showing the level condition even then: the last case is clickable at level 0
// with no cash, yet still has the tint of a level too low.
TEST_F(StoreButtonsTest, AWeaponWaitsForItsLevelAndItsPriceAndOnceBoughtIsFreeToEquip) {
    LoadArena();
    ArenaStore::OpenStore();
    struct Case {
        int level;
        float cash;
        bool bought;
        bool interactable;
        Color lvlPic;
        const char* price;
    };
    // The third weapon needs level 1 and costs 120.
    const Case cases[] = {
        {0, 1000, false, false, sb::kLevelTooLow, "$120"},
        {1, 119, false, false, sb::kLevelReached, "$120"},
        {1, 120, false, true, sb::kLevelReached, "$120"},
        {0, 0, true, true, sb::kLevelTooLow, "Owned"},
    };
    for (const Case& c : cases) {
        Exp::currentLvl = c.level;
        Exp::cache = c.cash;
        ArenaStore::weaponStatus[3] = c.bought ? 1 : 0;
        // Opened again once the statics are set, so that the buttons are read after the store has
        // taken in the new level, cash and ownership.
        ArenaStore::OpenStore();
        EXPECT_EQ(Interactable("WeaponStore/Weapon3"), c.interactable) << c.level << " " << c.cash;
        EXPECT_EQ(Tint("WeaponStore/Weapon3/LvlPic"), c.lvlPic) << c.level << " " << c.cash;
        EXPECT_EQ(TextOf("WeaponStore/Weapon3/Price"), c.price);
    }
    EXPECT_EQ(TextOf("WeaponStore/Weapon3/LvlPic/Lvl"), "LVL1");
    // Runs on the state the last case left behind: owned, level 0, cash 0. A tap that charged the
    // price or asked for the level could not succeed here.
    EXPECT_TRUE(Tap("WeaponStore/Weapon3"));
    EXPECT_EQ(Exp::cache, 0.0f) << "equipped again for nothing";
    // Ownership is kept at index 3 of weaponStatus, while the equipped weapon is found at index 2
    // of the controller's weapons; the two arrays are numbered differently.
    EXPECT_EQ(wc->weapons[2]->gameObject()->name(), "Pistol(Clone)");
}

TEST_F(StoreButtonsTest, AmmunitionAndBotsAreClickableOnlyWhileTheCashCoversThem) {
    LoadArena();
    EXPECT_EQ(TextOf("AmmoStore/PistolRounds/Price"), "$20");
    EXPECT_EQ(TextOf("AmmoStore/PistolRounds/Count"), "30");
    EXPECT_EQ(TextOf("SupportStore/Support0/Price"), "$600");
    EXPECT_EQ(TextOf("SupportStore/Support0/LvlPic/Lvl"), "LVL1");
    // Meets the bot's level condition, so that in the loop cash alone decides.
    Exp::currentLvl = 1;
    // Each pair brackets one price: 19 and 20 for the rounds, 599 and 600 for the bot. Having
    // exactly the price is enough.
    for (float cash : {19.0f, 20.0f, 599.0f, 600.0f}) {
        Exp::cache = cash;
        ArenaStore::OpenStore();
        // Both panels are switched on by hand after OpenStore, before their buttons are read.
        ArenaStore::ammoStore->gameObject()->SetActive(true);
        ArenaStore::supportStore->gameObject()->SetActive(true);
        EXPECT_EQ(Interactable("AmmoStore/PistolRounds"), cash >= 20) << cash;
        EXPECT_EQ(Interactable("SupportStore/Support0"), cash >= 600) << cash;
    }
    // The cash is still 600 from the last round of the loop, so a refusal now can come only from
    // the level.
    Exp::currentLvl = 0;
    ArenaStore::OpenStore();
    ArenaStore::supportStore->gameObject()->SetActive(true);
    EXPECT_FALSE(Interactable("SupportStore/Support0")) << "level 1 is needed";
    EXPECT_EQ(Tint("SupportStore/Support0/LvlPic"), sb::kLevelTooLow);

    ArenaStore::ammoStore->gameObject()->SetActive(true);
    // Emptied first, so the 30 expected below is exactly the count shown on the button. The
    // purchase also shows that rounds have no level condition here, as the level is still 0.
    wc->mm42 = 0;
    EXPECT_TRUE(Tap("AmmoStore/PistolRounds"));
    EXPECT_EQ(wc->mm42, 30);
    // 600 less the price of 20.
    EXPECT_EQ(Exp::cache, 580.0f);
}

TEST_F(StoreButtonsTest, OnlyTheArenasOwnSectorsAreOfferedAndABoughtPassStaysBoughtInTheNextMatch) {
    LoadArena();
    ArenaStore::OpenStore();
    ArenaStore::supportStore->gameObject()->SetActive(true);
    EXPECT_TRUE(Part<Button>("SupportStore/Sector2")->gameObject()->activeSelf());
    // The buttons for sectors this arena lacks still exist in the scene, but are switched off.
    EXPECT_FALSE(Part<Button>("SupportStore/Sector3")->gameObject()->activeSelf());
    EXPECT_FALSE(Part<Button>("SupportStore/Sector4")->gameObject()->activeSelf());
    EXPECT_EQ(TextOf("SupportStore/Sector2/Name"), "Sector 2");
    EXPECT_EQ(TextOf("SupportStore/Sector2/Price"), "$100");

    Exp::cache = 150;
    EXPECT_TRUE(Tap("SupportStore/Sector2"));
    EXPECT_EQ(Exp::cache, 50.0f);
    // The pass is kept in the preferences under a key that ends in the sector's number, which is
    // how it outlives the match.
    EXPECT_EQ(Prefs::GetInt("sectorPit2"), 1);
    // The first round checks the button right after the purchase, the second after the arena has
    // been loaded afresh. The load therefore stands at the end of the body.
    for (int match = 0; match < 2; ++match) {
        EXPECT_FALSE(Interactable("SupportStore/Sector2"));
        EXPECT_EQ(Tint("SupportStore/Sector2/Icon"), Color(0, 1, 0, 1));
        EXPECT_EQ(TextOf("SupportStore/Sector2/Name"), "Sector pass 2 is yours");
        LoadArena();
        ArenaStore::OpenStore();
        ArenaStore::supportStore->gameObject()->SetActive(true);
    }
}

// Three checks in a fixed order: a running wave makes the lock ignore the player, then a sector
// already passed is refused, and only then does the pass count. For sector 2 the refusal starts at
// lastSectorCleared 3; at 2 the pass is still asked for.
TEST_F(StoreButtonsTest, TheLockOpensItsDoorOnlyWithThePassAndOutsideAWave) {
    LoadArena();
    GameObject* lock = GameObject::Find("Lock2");
    auto* collider = lock->GetComponent<Collider>();
    struct Case {
        bool wave;
        int lastCleared;
        bool pass;
        int opened;
        const char* shown;  // the diary note, "" for none
    };
    const Case cases[] = {
        {true, 0, true, 0, ""},                      // ignored during a wave
        {false, 3, true, 0, "ArenaAlreadyCleared"},  // the sector is behind the player
        {false, 2, true, 1, ""},                     // the last cleared one checks the pass
        {false, 0, false, 0, "ArenaNoPass"},         // the designer's note
    };
    for (const Case& c : cases) {
        ArenaStatus::waveInProgress = c.wave;
        ArenaStatus::lastSectorCleared = c.lastCleared;
        Prefs::SetInt("sectorPit2", c.pass ? 1 : 0);
        // The arena is loaded once for all cases, so the door count, the diary panel and the log
        // are reset before each use of the lock.
        door->opened = 0;
        gui->diaryPanel->SetActive(false);
        log.Clear();
        lock->SendMessage(korvane::kStartAction, LevelControl::player->transform());
        EXPECT_EQ(door->opened, c.opened) << c.lastCleared;
        // Made a std::string so that the comparisons below are of text and not of pointers.
        const std::string shown = c.shown;
        EXPECT_EQ(gui->diaryPanel->activeSelf(), shown == "ArenaAlreadyCleared") << c.lastCleared;
        // The designer's note is missing in this arena: its look-up is what shows it was asked for.
        EXPECT_EQ(log.Contains(LogLevel::Error, "Diary/ArenaNoPassEnglish"), shown == "ArenaNoPass") << log.Dump();
        // Usable again at once, with control back.
        EXPECT_TRUE(collider->enabled());
        EXPECT_TRUE(GameObject::Find("Lock2/ActionMark")->activeSelf());
        // The player must not be left locked by the action, whichever way the lock answered.
        EXPECT_FALSE(psm->lockedState);
    }
}

// Built on the plain game fixture: the chooser reads the stored level and needs no arena loaded.
class MenuChooserTest : public kvtest::GameTest {};

TEST_F(MenuChooserTest, ABotAboveTheStoredLevelCannotBeChosenAndAnAvailableOneIs) {
    Prefs::SetInt("ExpLvlW4", 1);
    korvane::ArenaSupportButtonMenu* chooser[2] = {};
    for (int id : {0, 1}) {  // the first bot needs level 1, the second level 2
        GameObject* go = Create("Bot" + std::to_string(id));
        // The object stays inactive until id and lvlPic are set, so that the chooser wakes with
        // both in place.
        go->SetActive(false);
        go->AddComponent<Button>();
        chooser[id] = go->AddComponent<korvane::ArenaSupportButtonMenu>();
        chooser[id]->id = id;
        chooser[id]->lvlPic = go->AddComponent<Image>();
        go->SetActive(true);
    }
    Frames(1);
    // The test does not assign butt; the chooser finds the Button on its own object.
    EXPECT_TRUE(chooser[0]->butt->interactable());
    EXPECT_FALSE(chooser[1]->butt->interactable());
    EXPECT_EQ(chooser[1]->lvlPic->color(), sb::kLevelTooLow);
    EXPECT_FALSE(chooser[1]->butt->SimulateClick());
    // 0 means that no bot is chosen: the refused click left it untouched.
    EXPECT_EQ(ArenaStore::chosenSupport, 0);
    EXPECT_TRUE(chooser[0]->butt->SimulateClick());
    // The choice is stored as id + 1, which keeps bot 0 apart from no choice.
    EXPECT_EQ(ArenaStore::chosenSupport, 1);
}

}  // namespace
