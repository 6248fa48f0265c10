// What the weapon controller finds around the player: the items and prompts
// of the interaction search, and the knife's stab target.
#include <gtest/gtest.h>

#include "enemies/proto_enemy.h"
#include "engine/math/quaternion.h"
#include "engine/storage/key_value_store.h"
#include "interface/get_translate.h"
#include "levels/description.h"
#include "support/message_sink.h"
#include "support/weapon_fixture.h"

using korvane::WeaponController;

namespace {

// Every test starts from a built controller. The helpers place items by position and read back the
// bound action by name; most tests then call Search directly, while the aiming and carrying tests
// run frames so that the controller's own update does the searching.
class SearchTest : public kvtest::WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        Build();
    }
    // The description code doubles as the expected prompt: the tests look for the bare code, such
    // as NEAR, in the message text, which tells them which item won.
    engine::GameObject* Usable(const std::string& code, const engine::Vector3& at) {
        auto* item = Item("Lever " + code, "Action", at);
        item->AddComponent<korvane::Description>()->descriptionCode = code;
        return item;
    }
    // Writes the slot directly and does not touch emptySlots, so a test that depends on the
    // free-slot count has to set it itself.
    engine::GameObject* Holding(int slot, const std::string& name) {
        auto* go = Create(name);
        wc->weapons[slot] = go->transform();
        return go;
    }
    std::string Action() const { return wc->action.stateName(); }
};

TEST_F(SearchTest, TheNearestItemWinsAndATieGoesToTheFirstFound) {
    // FAR is created first but lies 0.5 from the origin against 0.4 for NEAR, so the result can
    // only come from distance and not from creation order.
    Usable("FAR", {0.5f, 0, 0});
    auto* nearItem = Usable("NEAR", {0, 0, 0.4f});
    wc->Search();
    EXPECT_EQ(gui->messageTextGui->text(), "NEAR");
    EXPECT_EQ(wc->hittedObject.get(), nearItem->transform());
    EXPECT_EQ(Action(), "UseAction");
    EXPECT_TRUE(wc->actionButtonIsActive);
    // FIRST and SECOND both lie exactly 0.4 from the origin. NEAR is at 0.4 as well and was found
    // earlier, so it has to be moved away before the tie between these two can be seen; FAR at 0.5
    // loses to both.
    auto* first = Usable("FIRST", {-0.4f, 0, 0});
    Usable("SECOND", {0, 0, -0.4f});
    nearItem->transform()->SetPosition({9, 0, 9});
    wc->Search();
    EXPECT_EQ(wc->hittedObject.get(), first->transform());
}

TEST_F(SearchTest, AWeaponOnTheFloorIsOfferedByTheSlotsAndTheSelection) {
    struct Case {
        const char* what;
        int emptySlots;
        int selected;
        bool korean;
        const char* prompt;
        const char* action;
    };
    // A free slot takes precedence over the selection, so slot 1 with one free slot offers a
    // pickup. With no free slot the selection decides: the pistol in slot 1 cannot be exchanged,
    // slot 3 names its own Shotgun in the prompt, and the knife in slot 0 sets neither prompt nor
    // action.
    const Case cases[] = {
        {"a free slot", 1, 1, false, "Pick up Smg", "AddWeapon"},
        {"no free slot, the default pistol", 0, 1, false, "Select a weapon to replace", "Return"},
        {"no free slot, slot 3", 0, 3, false, "Replace Shotgun with Smg", "ReplaceWeapon"},
        {"the Korean word order", 0, 3, true, "Shotgun with SmgReplace ", "ReplaceWeapon"},
        {"no free slot, the knife keeps the last action", 0, 0, false, "", "AimGrenade"},
    };
    Holding(2, "Rifle");
    Holding(3, "Shotgun");
    auto* smg = Item("Smg", "Weapon", {0.3f, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The language is stored before SetUP runs, so that the prompt of this row is built in its
        // own language and not in that of the row before.
        engine::Prefs::SetString("Language", c.korean ? "Korean" : "English");
        korvane::GetTranslate::SetUP();
        wc->emptySlots = c.emptySlots;
        wc->currentWeapon = c.selected;
        // Clears what the previous row left behind. The knife row relies on this: its empty prompt
        // and AimGrenade are exactly these starting values, which shows that Search changed
        // neither.
        gui->DisableMessage();
        wc->action.Set(wc, &WeaponController::AimGrenade);
        kvtest::SendRecorder rec;
        wc->Search();
        EXPECT_EQ(gui->messageTextGui->text(), c.prompt);
        EXPECT_EQ(Action(), c.action);
        EXPECT_TRUE(wc->actionButtonIsActive);
        EXPECT_EQ(wc->hittedObject.get(), smg->transform());
        EXPECT_EQ(rec.names(), std::vector<std::string>{"PickAmmo"}) << "its spare rounds are taken in any case";
    }
}

TEST_F(SearchTest, AWeaponAlreadyHeldGivesItsRoundsAndHidesTheButton) {
    // The built controller already holds a Pistol in slot 1, and a weapon counts as held when its
    // name matches, so this separate object is a duplicate.
    auto* same = Item("Pistol", "Weapon", {0.3f, 0, 0});
    kvtest::SendRecorder rec;
    wc->Search();
    EXPECT_EQ(rec.names(), std::vector<std::string>{"PickAmmo"});
    EXPECT_FALSE(wc->actionButtonIsActive);
    EXPECT_EQ(wc->hittedObject.get(), same->transform());
}

TEST_F(SearchTest, GrenadesAreTakenBelowTheLimitAndHealthPacksOnlyIntoAnEmptyHand) {
    // A pickup that has been taken is parked here, so a position check tells taken from refused
    // while the object stays alive and its pointer valid.
    const engine::Vector3 gone{0, -500, 0};
    wc->grenades = wc->maxGrenades = 2;
    auto* grenade = Item("GrenadePickup", "Grenade", {0.3f, 0, 0});
    wc->Search();
    EXPECT_EQ(wc->grenades, 2);
    EXPECT_TRUE(wc->actionButtonIsActive) << "the button stays on with its last action";
    EXPECT_EQ(Action(), "Return");
    // One below the limit of 2, so the same grenade that was refused a moment ago is now taken and
    // the count returns to 2.
    wc->grenades = 1;
    wc->Search();
    EXPECT_EQ(wc->grenades, 2);
    EXPECT_EQ(grenade->transform()->position(), gone) << "moved out of the level, not destroyed";

    // The grenade is already out of reach, which leaves the pack as the only item near the player.
    // With one pack held it stays where it lies; with none held the next search takes it.
    wc->gotHealthPack = 1;
    auto* pack = Item("Medkit", "HealthPack", {0, 0, 0.3f});
    wc->Search();
    EXPECT_FALSE(wc->actionButtonIsActive);
    EXPECT_EQ(pack->transform()->position(), engine::Vector3(0, 0, 0.3f));
    wc->gotHealthPack = 0;
    wc->Search();
    EXPECT_EQ(wc->gotHealthPack, 1);
    EXPECT_EQ(pack->transform()->position(), gone);
}

TEST_F(SearchTest, AmmunitionIsSentPickAmmoAndATripWireWantsAGrenade) {
    Item("Box", "Ammo", {0.3f, 0, 0});
    kvtest::SendRecorder rec;
    wc->Search();
    EXPECT_EQ(rec.names(), std::vector<std::string>{"PickAmmo"});
    EXPECT_FALSE(wc->actionButtonIsActive);

    // The box and the wire share one position, and a tie goes to the item found first. The box
    // therefore has to be gone, with a frame run to complete its removal, before the wire is
    // searched for.
    engine::CurrentScene().Destroy(engine::GameObject::Find("Box"));
    Frames(1);
    auto* wire = Item("Wire", "Tripwire", {0.3f, 0, 0});
    wc->grenades = 0;
    wc->Search();
    EXPECT_FALSE(wc->actionButtonIsActive);
    wc->grenades = 1;
    wc->Search();
    EXPECT_EQ(gui->messageTextGui->text(), "Set a trip wire");
    EXPECT_EQ(Action(), "UseAction");
    EXPECT_EQ(wc->hittedObject.get(), wire->transform());
}

TEST_F(SearchTest, WalkingAwayHidesThePromptAndLeavesTheGrenadeOrNothingOnTheButton) {
    auto* lever = Usable("LEVER", {0.3f, 0, 0});
    wc->Search();
    lever->transform()->SetPosition({5, 0, 0});
    // The lever stays away for both passes, so the change from AimGrenade to Return comes from the
    // grenade count alone.
    for (int held : {1, 0}) {
        wc->grenades = held;
        wc->Search();
        EXPECT_FALSE(gui->messageBar->gameObject()->activeSelf());
        EXPECT_EQ(gui->messageTextGui->text(), "");
        EXPECT_FALSE(wc->actionButtonIsActive);
        EXPECT_EQ(wc->hittedObject.get(), nullptr);
        EXPECT_EQ(Action(), held ? "AimGrenade" : "Return");
    }
}

TEST_F(SearchTest, AimingFreezesThePromptAndTheAction) {
    Usable("LEVER", {0.3f, 0, 0});
    // One frame lets the controller find the lever by itself, so that there is a prompt and an
    // action to freeze before aiming begins.
    Frames(1);
    psm->aimed = true;
    // The lever leaves while the player aims. Both values must outlast two frames, and the first
    // frame after aiming ends must notice that nothing is in reach.
    engine::GameObject::Find("Lever LEVER")->transform()->SetPosition({5, 0, 0});
    Frames(2);
    EXPECT_EQ(gui->messageTextGui->text(), "LEVER");
    EXPECT_EQ(Action(), "UseAction");
    psm->aimed = false;
    Frames(1);
    EXPECT_EQ(Action(), "Return");
}

TEST_F(SearchTest, ACarriedObjectPinsTheSearchUntilPutDown) {
    auto* battery = Create("Battery");
    Usable("LEVER", {0.3f, 0, 0});
    // The lock makes the battery the current object although the lever is within reach, and two
    // frames of updates must not replace it.
    wc->LockSearchAt(battery->transform());
    Frames(2);
    EXPECT_EQ(wc->hittedObject.get(), battery->transform()) << "the search does not run";
    // Unlocking clears the object and resets the action at once, before a frame has run. The lever
    // is only found by the search in the following frame.
    wc->UnlockSearch();
    EXPECT_EQ(wc->hittedObject.get(), nullptr);
    EXPECT_EQ(Action(), "Return");
    Frames(1);
    EXPECT_EQ(gui->messageTextGui->text(), "LEVER");
}

class StabTest : public kvtest::WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        Build();
    }
    // The ProtoEnemy component is what makes a body stabbable; the crate in the last test lacks it
    // and is only faced. The tag separates a Gangster from a Swat body, which blocks the stab.
    kvtest::Target* Enemy(const std::string& name, const engine::Vector3& at, const std::string& tag = "Gangster") {
        kvtest::Target* body = Body(name, at, kBodyLayer, tag, 0.3f);
        body->gameObject()->AddComponent<korvane::ProtoEnemy>();
        return body;
    }
};

TEST_F(StabTest, FrontAgainstBackIsDecidedAtThe120DegreeLine) {
    struct Case {
        float yaw;  // the target's heading; the player stands on its -z side looking along +z
        const char* stab;
    };
    // The player looks along yaw 0, so the target's yaw is also the angle between the two
    // headings. 180 and 150 lie above 120 and give FrontStab; 10 and 0 lie below it, and 120
    // itself still counts as BackStab.
    const Case cases[] = {{180, "FrontStab"}, {150, "FrontStab"}, {10, "BackStab"}, {120, "BackStab"}, {0, "BackStab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        kvtest::Target* target = Enemy("Thug", {0, 0, 1});
        target->transform()->SetRotation(engine::AngleAxis(c.yaw, {0, 1, 0}));
        ASSERT_TRUE(wc->FoundEnemyToStab());
        EXPECT_EQ(wc->enemy.get(), target->gameObject());
        wc->StabEnemy();
        EXPECT_EQ(target->stabs, std::vector<std::string>{c.stab});
        EXPECT_TRUE(psm->lockedState) << "the knife attack runs";
        // The attack has to run out and release lockedState before the next row, and the body is
        // then removed so that the next target is the only one in reach.
        Seconds(2);
        EXPECT_FALSE(psm->lockedState);
        engine::CurrentScene().Destroy(target->gameObject());
        Frames(1);
    }
}

TEST_F(StabTest, OnlyTheFirstVisibleBodyInReachCounts) {
    Wall({0, 1, 1}, {3, 2, 0.2f});
    Enemy("BehindTheWall", {0, 0, 1.4f});
    EXPECT_FALSE(wc->FoundEnemyToStab()) << "the raised line meets the wall";
    Enemy("TooFar", {1.9f, 0, 0}, "Gangster");
    EXPECT_FALSE(wc->FoundEnemyToStab());
    // Both bodies are within reach, the Swat one at 1.0 and the Gangster at about 1.12. The search
    // ends at the Swat body and does not go on to the next candidate, so enemy stays null.
    Enemy("Ally", {-1, 0, 0}, "Swat");
    Enemy("Thug", {-1, 0, -0.5f});
    EXPECT_FALSE(wc->FoundEnemyToStab()) << "a Swat body found first blocks the stab";
    EXPECT_EQ(wc->enemy.get(), nullptr);
}

TEST_F(StabTest, ATargetThatIsNoEnemyIsOnlyTurnedTowards) {
    kvtest::Target* crate = Body("Crate", {1, 0, 0}, kBodyLayer, "Untagged", 0.3f);
    // True here means only that there is something to face. Whether a stab follows is decided in
    // StabEnemy, which leaves the player unlocked for a body without ProtoEnemy.
    ASSERT_TRUE(wc->FoundEnemyToStab());
    wc->StabEnemy();
    EXPECT_TRUE(crate->stabs.empty());
    EXPECT_FALSE(psm->lockedState);
    // The turn takes time. The crate lies along +x, so the heading should have come round from 0
    // to about 90 degrees by now.
    Seconds(0.6f);
    EXPECT_NEAR(player->transform()->eulerAngles().y, 90, 1) << "turned to face it";
}

}  // namespace
