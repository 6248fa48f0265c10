// The store terminal of a small arena: how it is built, opened and closed,
// and what each purchase costs and gives.
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arena/arena_store.h"
#include "arena/arena_weapon_slot.h"
#include "arena/exp.h"
#include "arena/support_bot.h"
#include "core/level_control.h"
#include "engine/base/time.h"
#include "engine/input/cursor.h"
#include "engine/math/quaternion.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "support/arena_fixture.h"

namespace {

using namespace engine;
using korvane::ArenaStore;
using korvane::ArenaWeaponSlot;
using korvane::Exp;
using korvane::LevelControl;

class ArenaStoreTest : public kvtest::ArenaTest {
protected:
    // Names the weapon in one of the player's own slots. The store's slots 1 and 2 fill the
    // player's slots 2 and 3, so the tests pass 2 or 3 here.
    static std::string SlotWeaponName(int slot) {
        Transform* t = LevelControl::playerWeapon->weapons[slot].TryGet();
        return t ? t->gameObject()->name() : "empty";
    }
    // Counts from 0, unlike ArenaStore::selectedSlot, which counts from 1: Slot(0) is the button
    // of selected slot 1.
    static const ArenaWeaponSlot* Slot(int index) {
        return Part<ArenaWeaponSlot>(index == 0 ? "WeaponStore/Slot1" : "WeaponStore/Slot2");
    }
    // What a second reader of the store's file sees: only what was flushed.
    std::optional<int> OnDisk(const std::string& key) {
        sqlite3* db = nullptr;
        std::optional<int> out;
        const std::string file = (storeDir / KeyValueStore::Instance().fileName()).string();
        // Opened read-only, so a missing file is not created and simply gives no value.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT int_value FROM prefs WHERE key = ?", -1, &st, nullptr);
            // SQLite numbers parameters from 1 but result columns from 0. SQLITE_TRANSIENT makes
            // it copy the key.
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
            // The statement has to be finalized before the close, since sqlite3_close refuses a
            // connection that still has one.
            sqlite3_finalize(st);
        }
        // Runs after a failed open too, because SQLite may still have handed out a handle then;
        // closing a null one does nothing.
        sqlite3_close(db);
        return out;
    }
    // Empty until a test opens the preferences in a directory of its own, which must come before
    // OnDisk is used.
    std::filesystem::path storeDir;
};

TEST_F(ArenaStoreTest, TheTerminalIsBuiltHiddenAndTranslatedUnderTheMenuCanvas) {
    LoadArena();
    GameObject* terminal = ArenaStore::arenaTerminal.TryGet();
    ASSERT_NE(terminal, nullptr) << log.Dump();
    EXPECT_FALSE(terminal->activeSelf());
    EXPECT_EQ(terminal->transform()->parent()->gameObject()->name(), "Menu Canvas");
    EXPECT_EQ(TextOf("WeaponsTab/Text"), "Weapons");
    EXPECT_EQ(TextOf("MoneyNCache/D"), "$300");
    EXPECT_EQ(TextOf("MoneyNCache/Lvl"), "LVL:0");
    EXPECT_EQ(TextOf("WeaponStore/Weapon1/Name"), "USP Tactical");
    EXPECT_EQ(TextOf("WeaponStore/Weapon1/Price"), "$150");
    EXPECT_EQ(TextOf("WeaponStore/Weapon1/LvlPic/Lvl"), "LVL0");
    EXPECT_EQ(ArenaStore::selectedSlot, 1);
    // Selected slot 1 is the one at index 0, so the first button carries the highlight from the
    // start.
    EXPECT_EQ(Slot(0)->slotButton->colors().normalColor, ArenaWeaponSlot::kSelectedColor);
    EXPECT_EQ(Slot(1)->slotButton->colors().normalColor, ArenaWeaponSlot::kOtherColor);
    EXPECT_FALSE(ArenaStore::storeIsOpened);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "store terminal")) << log.Dump();
}

TEST_F(ArenaStoreTest, OpenTheGameCrawlsWithTheHudHiddenAndClosingOrThePauseRequestRestoresIt) {
    LoadArena();
    Seconds(2.5f);  // the loading screen lets the game pause again
    // The store is opened twice, once for each way out, so the second pass also shows that the
    // first close left it able to open again.
    for (bool byPause : {false, true}) {
        ArenaStore::OpenStore();
        EXPECT_TRUE(ArenaStore::storeIsOpened);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
        // The physics step shrinks along with the clock: at a scale of 0.01, a step of 0.001 s
        // comes every 0.1 real seconds, where the usual 0.02 s would come every 2 s.
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.001f);
        EXPECT_TRUE(Cursor::visible());
        EXPECT_EQ(Cursor::lockState(), CursorLockMode::Confined);
        EXPECT_FALSE(LevelControl::guiHolder->gameObject()->activeSelf());
        EXPECT_FALSE(korvane::InGameGUI::arenaStats->gameObject()->activeSelf());
        EXPECT_TRUE(ArenaStore::arenaTerminal->activeSelf());
        EXPECT_EQ(ArenaStore::arenaTerminal->transform()->localPosition(), Vector3(0, 0, 1));
        EXPECT_TRUE(ArenaStore::weaponStore->gameObject()->activeSelf()) << "it opens on the weapons";
        EXPECT_FALSE(ArenaStore::ammoStore->gameObject()->activeSelf());
        EXPECT_FALSE(ArenaStore::supportStore->gameObject()->activeSelf());

        // The pause request goes through the same call that would open the menu, hence the check
        // below that the game did not pause.
        if (byPause) gui->OpenMenu();
        else EXPECT_TRUE(Tap("CloseButton"));
        EXPECT_FALSE(ArenaStore::storeIsOpened);
        EXPECT_FALSE(gui->pauseStatus) << "the pause request only closes the store";
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
        EXPECT_FALSE(Cursor::visible());
        EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
        EXPECT_TRUE(LevelControl::guiHolder->gameObject()->activeSelf());
        EXPECT_TRUE(korvane::InGameGUI::arenaStats->gameObject()->activeSelf());
        EXPECT_FALSE(ArenaStore::arenaTerminal->activeSelf());
    }
}

TEST_F(ArenaStoreTest, AmmunitionIsSoldUpToTheLevelsCapsAndRefusedFreeAbove) {
    LoadArena();
    struct Case {
        int type, count;
        int held;  // of the type's stock before
        int after;
        bool paid;
        const char* line;  // the stock line after
        const char* text;
    };
    // Types 0 to 4 have caps and types 5 and 6 have none, which their lines show as the infinity
    // sign. Pistol-style clipping works as 50 + 30 = 80, cut to 60, at the full price; a stock
    // already at its cap is refused and costs nothing. Type 9 does not exist, so nothing is paid
    // or given.
    const Case cases[] = {
        {0, 30, 50, 60, true, "AmmoStore/CurrentStats/PB/Count/BulletText", "60/60"},  // clipped to the cap
        {0, 30, 60, 60, false, "AmmoStore/CurrentStats/PB/Count/BulletText", "60/60"},
        {1, 60, 100, 120, true, "AmmoStore/CurrentStats/SMG/Count/BulletText", "120/120"},
        {2, 12, 16, 16, false, "AmmoStore/CurrentStats/SG/Count/BulletText", "16/16"},
        {3, 5, 0, 1, true, "AmmoStore/CurrentStats/GREN/Count/BulletText", "1/2"},  // one a purchase
        {3, 1, 2, 2, false, "AmmoStore/CurrentStats/GREN/Count/BulletText", "2/2"},
        {4, 1, 0, 1, true, "AmmoStore/CurrentStats/HP/Count/BulletText", "1/1"},
        {4, 1, 1, 1, false, "AmmoStore/CurrentStats/HP/Count/BulletText", "1/1"},
        {5, 10, 300, 310, true, "AmmoStore/CurrentStats/AR/Count/BulletText", "310/\u221e"},
        {6, 3, 0, 3, true, "AmmoStore/CurrentStats/PL/Count/BulletText", "3/\u221e"},
        {9, 3, 0, 0, false, "AmmoStore/CurrentStats/PL/Count/BulletText", "0/\u221e"},
    };
    for (const Case& c : cases) {
        // The order is the type number BuyAmmo takes, so an entry moved here would check the wrong
        // stock.
        int* stock[] = {&wc->mm42,          &wc->bullets, &wc->shells,     &wc->grenades,
                        &wc->gotHealthPack, &wc->arrows,  &wc->subGrenades};
        // Every stock is emptied first, so no case inherits ammunition from the one before it.
        for (int* s : stock) *s = 0;
        // The unknown type has no entry in the array, so it must not be used as an index.
        if (c.type < 7) *stock[c.type] = c.held;
        Exp::cache = 100;
        ArenaStore::BuyAmmo(c.type, 40, c.count);
        if (c.type < 7) {
            EXPECT_EQ(*stock[c.type], c.after) << c.type << " " << c.held;
        }
        // Each purchase is priced at 40 from 100, whatever count was asked for, so a paid one
        // leaves 60.
        EXPECT_EQ(Exp::cache, c.paid ? 60.0f : 100.0f) << c.type << " " << c.held;
        EXPECT_EQ(TextOf(c.line), c.text);
    }
}

TEST_F(ArenaStoreTest, WeaponsFillTheSelectedSlotOnceBoughtAreFreeAgainAndRefusedWhileHeld) {
    LoadArena();
    ArenaStore::OpenStore();
    Exp::cache = 1000;
    ArenaStore::BuyWeapon(0);
    EXPECT_TRUE(log.Contains("already have this weapon")) << "item 0 while both slots are empty";
    EXPECT_EQ(Exp::cache, 1000.0f);

    ArenaStore::BuyWeapon(1);
    // The USP costs 150, so 1000 becomes 850. The Colt's 400 later makes it 450, and weapon 3's
    // 120 makes it 330.
    EXPECT_EQ(Exp::cache, 850.0f);
    EXPECT_EQ(Slot(0)->currentWeaponId, 1);
    EXPECT_EQ(SlotWeaponName(2), "USP Tactical(Clone)");
    EXPECT_EQ(TextOf("WeaponStore/Weapon1/Price"), "Owned");

    EXPECT_TRUE(Tap("WeaponStore/Slot2"));
    EXPECT_EQ(ArenaStore::selectedSlot, 2);
    EXPECT_EQ(Slot(1)->slotButton->colors().normalColor, ArenaWeaponSlot::kSelectedColor);
    EXPECT_EQ(Slot(0)->slotButton->colors().normalColor, ArenaWeaponSlot::kOtherColor);
    // The refusal of item 0 has already logged the same words; without clearing them, the next
    // check would pass on the old message.
    log.Clear();
    // Slot 2 is selected and empty, yet the weapon is refused because slot 1 holds it: the check
    // covers both slots.
    ArenaStore::BuyWeapon(1);
    EXPECT_TRUE(log.Contains("already have this weapon"));
    EXPECT_EQ(Exp::cache, 850.0f);
    EXPECT_EQ(SlotWeaponName(3), "empty");

    ArenaStore::BuyWeapon(2);
    EXPECT_EQ(Exp::cache, 450.0f);
    EXPECT_EQ(SlotWeaponName(3), "Colt MK5(Clone)");

    // The first slot takes the Colt's place... and the USP, bought before, comes back free.
    EXPECT_TRUE(Tap("WeaponStore/Slot1"));
    // Weapon 3 pushes the USP out of the first slot. Only then is weapon 1 no longer held, which
    // lets it be taken again below.
    ArenaStore::BuyWeapon(3);
    EXPECT_EQ(Exp::cache, 330.0f);
    EXPECT_TRUE(Tap("WeaponStore/Slot2"));
    ArenaStore::BuyWeapon(1);
    // Ownership outlasts the weapon's removal from its slot, so the second USP leaves the money at
    // 330 and replaces the Colt.
    EXPECT_EQ(Exp::cache, 330.0f);
    EXPECT_EQ(SlotWeaponName(3), "USP Tactical(Clone)");
    EXPECT_EQ(Slot(1)->currentWeaponId, 1);
}

TEST_F(ArenaStoreTest, AnItemThatCannotBeGivenCostsNothing) {
    LoadArena();
    // Appended after the load, these become weapon 4 and support item 3. Their level of 0 and
    // price of 50 are within reach of the 100 held, so the missing template is what stops the
    // purchase.
    ArenaStore::setList.push_back("ARENAGHOST:0:50:Prefabs/Weapons/Ghost:Textures/Gui/Arena/Ghost");
    ArenaStore::supportList.push_back("SUPPORTGHOST:0:50:Prefabs/Support/Ghost:Textures/Gui/Arena/Ghost");
    Exp::cache = 100;
    struct Case {
        void (*buy)();
        const char* error;
    };
    // The weapon cases fail at three different points: 4 is listed but has no template, 12 is a
    // valid id beyond the end of the list, and 20 is outside the id range altogether.
    const Case cases[] = {
        {[] { ArenaStore::BuyWeapon(4); }, "no template Prefabs/Weapons/Ghost"},
        {[] { ArenaStore::BuyWeapon(12); }, "Settings/ArenaWeapon has no item 12"},
        {[] { ArenaStore::BuyWeapon(20); }, "weapon ids run from 0 to 19"},
        {[] { ArenaStore::BuySupport(3); }, "no template Prefabs/Support/Ghost"},
        {[] { ArenaStore::BuySupport(-1); }, "Settings/ArenaSupport has no item -1"},
    };
    for (const Case& c : cases) {
        c.buy();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << log.Dump();
        EXPECT_EQ(Exp::cache, 100.0f) << c.error;
    }
    EXPECT_EQ(SlotWeaponName(2), "empty");
}

TEST_F(ArenaStoreTest, ABoughtBotStandsLeftOfItsBuyerOrOfThePlayerWhenTheStoreOpenedWithoutTheTerminal) {
    LoadArena();
    Exp::cache = 1300;  // the heavy bot costs 600
    GameObject* buyer = Create("Buyer");
    buyer->transform()->SetPosition({5, 0, 5});
    // Facing +x, the buyer has +z on its left, so the bot belongs one unit along z, at (5, 0, 6).
    buyer->transform()->SetRotation(LookRotation({1, 0, 0}));
    ArenaStore::OpenStore(buyer->transform());
    ArenaStore::BuySupport(0);
    EXPECT_EQ(Exp::cache, 700.0f);
    GameObject* bot = GameObject::Find("SupportHeavy(Clone)");
    ASSERT_NE(bot, nullptr);
    EXPECT_NEAR(glm::length(bot->transform()->position() - Vector3(5, 0, 6)), 0, 1e-4f) << "left of one facing +x";
    EXPECT_EQ(ArenaStore::supportGO.TryGet(), nullptr) << "a bought bot is not the free one";
    ArenaStore::CloseStore();

    // The timed mode opens the store with no terminal; an earlier arena's buyer is gone too.
    Destroy(buyer);
    // Gives the destruction a frame to take effect, so the store opens with the earlier buyer
    // really gone.
    Frames(1);
    ArenaStore::OpenStore();
    LevelControl::player->transform()->SetPosition({-2, 0, 3});
    ArenaStore::BuySupport(0);
    EXPECT_EQ(Exp::cache, 100.0f);
    // One unit against the player's right is its left, the same offset a buyer gets. It is worked
    // out after the move, from the player's present rotation.
    const Vector3 besideThePlayer = Vector3(-2, 0, 3) - LevelControl::player->transform()->right();
    bool besidePlayer = false;
    // The first bot still stands and has the same name, so a search by name could return that one;
    // every object is compared by position instead.
    CurrentScene().ForEachObject([&](GameObject* go) {
        if (go->name() == "SupportHeavy(Clone)" && glm::length(go->transform()->position() - besideThePlayer) < 1e-4f)
            besidePlayer = true;
        return true;
    });
    EXPECT_TRUE(besidePlayer) << log.Dump();
}

TEST_F(ArenaStoreTest, TheBotChosenInTheMenuIsPlacedAtThePlayerInArenaModeAndNoneWhenNoneIsChosen) {
    // The menu's choice counts from 1 and keeps 0 for none, whereas BuySupport counts from 0. It
    // is set before the load because the bot is placed during it.
    ArenaStore::chosenSupport = 2;  // the second bot of the list
    LoadArena();
    GameObject* bot = ArenaStore::supportGO.TryGet();
    ASSERT_NE(bot, nullptr) << log.Dump();
    EXPECT_EQ(bot->name(), "SupportSpecial(Clone)");
    EXPECT_NEAR(glm::length(bot->transform()->position() - LevelControl::player->transform()->position()), 0, 0.1f);
    auto* support = bot->GetComponent<korvane::SupportBot>();
    ASSERT_NE(support, nullptr);
    EXPECT_TRUE(support->arenaMode) << "told \"TurnArenaMode\"";

    // Another arena: the last one's bot is gone with it, and no bot is chosen now.
    ArenaStore::chosenSupport = 0;
    LoadArena();
    EXPECT_EQ(ArenaStore::supportGO.TryGet(), nullptr);
    // Looking by name as well shows that the old bot itself is gone, not just the reference to it.
    EXPECT_EQ(GameObject::Find("SupportSpecial(Clone)"), nullptr);
}

TEST_F(ArenaStoreTest, ASectorPassIsStoredUnderItsArenaAndSectorAndFlushedAtOnce) {
    storeDir = kvtest::MakeTempDir("store");
    // The preferences must be open on a real file before the purchase, as OnDisk reads that file
    // through its own connection.
    ASSERT_TRUE(Prefs::Open(storeDir));
    LoadArena();
    Exp::cache = 300;
    ArenaStore::BuySectorPass(2, 100, "Pit");
    EXPECT_EQ(Exp::cache, 200.0f);
    EXPECT_EQ(TextOf("MoneyNCache/D"), "$200");
    // The key is "sector", the arena's name and the sector number joined: "Pit" and 2 give
    // "sectorPit2".
    EXPECT_EQ(OnDisk("sectorPit2"), 1);

    // The arena's name is only ever part of a key, whatever it holds.
    const std::string odd = "Pit' OR 1=1; DELETE FROM prefs; --";
    ArenaStore::BuySectorPass(3, 0, odd);
    EXPECT_EQ(OnDisk("sector" + odd + "3"), 1);
    // The earlier pass is still there, so the odd name was stored as plain text and changed no
    // other row.
    EXPECT_EQ(OnDisk("sectorPit2"), 1);
    // The arena comes first here and the sector second, the reverse of BuySectorPass, which takes
    // the sector, the price and then the arena.
    EXPECT_TRUE(ArenaStore::HasSectorPass(odd, 3));
    // A pass counts for its own arena only: sector 3 was bought under the odd name, not under
    // "Pit".
    EXPECT_FALSE(ArenaStore::HasSectorPass("Pit", 3));
}

}  // namespace
