// The weapon controller's counters, caps, pickup lines and health pack; its
// slots and the weapon messages.
#include <gtest/gtest.h>

#include "player/player_damage_reciever.h"
#include "player/proto_weapon.h"
#include "support/message_sink.h"
#include "support/weapon_fixture.h"

using korvane::WeaponController;

namespace {

// Counters and caps are set directly in each test, and the pickup lines are read from the log text
// that the adders leave in the interface.
class StockTest : public kvtest::WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        Build();
    }
};

TEST_F(StockTest, AddersClampTheCappedCountersTruncateTheCapAndLogTheAmountAskedFor) {
    struct Case {
        const char* what;
        // Pointers to members pair a counter with its adder and its cap, so that one loop can run
        // the same checks on pistol rounds, shells, rifle rounds, arrows and launcher grenades.
        int WeaponController::*counter;
        void (WeaponController::*add)(int);
        float korvane::MaxBullets::*cap;  // none for the uncapped counters
        float capValue;
        int start, n, want;
        const char* line;
    };
    // Traced: 20 + 30 = 50 is cut to 40; 3 - 5 = -2 is raised to 0; 30 + 20 = 50 meets a cap of
    // 40.7 truncated to 40; 30 + 1 = 31 drops to the lowered cap of 10. The uncapped counters have
    // no floor either, so 2 - 5 stays at -3. The line reports the amount asked for, 30 in the
    // first row although only 20 were gained.
    const Case cases[] = {
        {"the cap cuts the sum", &WeaponController::mm42, &WeaponController::AddMm42,
         &korvane::MaxBullets::pistolBullets, 40, 20, 30, 40, "Picked up 30 pistol rounds"},
        {"a negative amount stops at 0", &WeaponController::shells, &WeaponController::AddShells,
         &korvane::MaxBullets::shotgunBullets, 20, 3, -5, 0, "Picked up -5 shells"},
        {"a fractional cap is not rounded up", &WeaponController::bullets, &WeaponController::AddBullets,
         &korvane::MaxBullets::autoBullets, 40.7f, 30, 20, 40, "Picked up 20 rifle rounds"},
        {"a counter above a lowered cap comes down", &WeaponController::bullets, &WeaponController::AddBullets,
         &korvane::MaxBullets::autoBullets, 10, 30, 1, 10, "Picked up 1 rifle rounds"},
        {"arrows have no cap", &WeaponController::arrows, &WeaponController::AddArrows, nullptr, 0, 0, 500, 500,
         "Picked up 500 arrows"},
        {"launcher rounds take any amount", &WeaponController::subGrenades, &WeaponController::AddSubGrenades, nullptr,
         0, 2, -5, -3, "Picked up -5 launcher grenades"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.cap) wc->maximumBullets.*c.cap = c.capValue;
        wc->*c.counter = c.start;
        (wc->*c.add)(c.n);
        EXPECT_EQ(wc->*c.counter, c.want);
        EXPECT_EQ(gui->logMessageGui->text(), c.line);
        // No frame runs between the pickup and this check, so the display time still has its full
        // starting value.
        EXPECT_EQ(gui->logTextTime, 2);
        EXPECT_FALSE(gui->importantMessage);
    }
}

TEST_F(StockTest, AnAmmoPackAddsItsMultipleOfEachKindCappingOnlyTheCappedThree) {
    // The caps for rifle rounds and shells lie above the expected sums, so those two show the
    // plain pack size, while the pistol cap is low enough to cut.
    wc->maximumBullets = {.autoBullets = 120, .pistolBullets = 40, .shotgunBullets = 100};
    wc->bullets = 10, wc->mm42 = 10, wc->shells = 10, wc->arrows = 1, wc->subGrenades = 1;
    // A multiple of 2 gives 10 + 2 * 50 = 110 rifle rounds, 10 + 2 * 16 = 42 shells, 1 + 2 * 10 =
    // 21 arrows and 1 + 2 * 3 = 7 launcher grenades.
    wc->AddAmmoPack(2);
    EXPECT_EQ(wc->bullets, 110);
    EXPECT_EQ(wc->mm42, 40) << "10 + 50, capped";
    EXPECT_EQ(wc->shells, 42);
    EXPECT_EQ(wc->arrows, 21);
    EXPECT_EQ(wc->subGrenades, 7);
    EXPECT_EQ(gui->logMessageGui->text(), "Picked up an ammo pack");
}

TEST_F(StockTest, AGrenadeIsAddedEvenAtTheLimitWhichTheCallersKeep) {
    // AddGrenade does not look at maxGrenades, so 2 becomes 3. Search keeps the limit by leaving a
    // grenade on the ground when the count is full; a new caller has to make the same check.
    wc->grenades = wc->maxGrenades = 2;
    wc->AddGrenade();
    EXPECT_EQ(wc->grenades, 3);
    EXPECT_EQ(gui->logMessageGui->text(), "Picked up a grenade");
}

TEST_F(StockTest, TheHealthPackHealsOnlyWhenHeldBelowFullHealthAndUnlocked) {
    auto* health = player->GetComponent<korvane::PlayerDamageReciever>();
    wc->UseHealthPack();
    EXPECT_FALSE(psm->lockedState) << "no pack held";
    wc->AddHealthPack();
    EXPECT_EQ(wc->gotHealthPack, 1);
    EXPECT_TRUE((gui->healthBackGui->sprite() == gui->healthPackTexture));
    EXPECT_EQ(gui->logMessageGui->text(), "Picked up a health pack");
    wc->UseHealthPack();
    EXPECT_EQ(wc->gotHealthPack, 1) << "at full health the pack is kept";
    // From here a pack is held and health is below full, so the lock is the only thing that can
    // refuse the next call.
    health->health = 60;
    psm->lockedState = true;
    wc->UseHealthPack();
    EXPECT_EQ(wc->gotHealthPack, 1) << "locked";
    psm->lockedState = false;
    // With the three conditions met, the call uses up the pack, changes the health background back
    // and takes the lock itself for the healing action.
    wc->UseHealthPack();
    EXPECT_EQ(wc->gotHealthPack, 0);
    EXPECT_FALSE((gui->healthBackGui->sprite() == gui->healthPackTexture));
    EXPECT_TRUE(psm->lockedState) << "the healing action runs";
}

// Build is left to the tests here, because the start-up test must have its recorder in place
// before the controller sends its first messages.
class SlotsTest : public kvtest::WeaponTest {
protected:
    // A loose weapon carries the tag Weapon. Once it has been bought or swapped into a slot the
    // tag reads Null, which the tests use as a sign that it was taken.
    engine::Transform* Weapon(const std::string& name) {
        auto* go = Create(name);
        go->SetTag("Weapon");
        go->AddComponent<korvane::ProtoWeapon>();
        return go->transform();
    }
    // Keeps only the three messages that concern holstering and setting up, in the order sent, so
    // that a test can compare a whole sequence without depending on other traffic.
    std::vector<std::string> Sent(const kvtest::SendRecorder& rec) {
        std::vector<std::string> out;
        for (const auto& m : rec.sent())
            if (m.name == "Disable" || m.name == "Setup" || m.name == "PrepareToLoad")
                out.push_back(m.name + " " + m.target);
        return out;
    }
};

TEST_F(SlotsTest, AtStartTheKnifeHoldsSlot0AndTheSelectedDefaultPistolSlot1) {
    kvtest::SendRecorder rec;
    Build();
    ASSERT_EQ(wc->weapons.size(), 4u);
    EXPECT_EQ(wc->weapons[0]->gameObject()->name(), "Knife");
    EXPECT_EQ(wc->weapons[1]->gameObject()->name(), "Pistol") << "catalogue line 0";
    EXPECT_EQ(wc->currentWeapon, 1);
    // Two of the four slots are filled at the start, which leaves slots 2 and 3 free.
    EXPECT_EQ(wc->emptySlots, 2);
    EXPECT_EQ(wc->weapons[1]->parent(), wc->handTransform.get());
    EXPECT_EQ(Sent(rec), (std::vector<std::string>{"Setup Knife", "Setup Pistol", "Disable Knife"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(SlotsTest, SelectingHolstersLowerSlotsBeforeTheSetUpAndHigherOnesAfter) {
    Build();
    // The two loads fill slots 2 and 3 in that order and bring emptySlots from 2 to 0.
    wc->LoadWeapon(Weapon("Smg"));
    wc->LoadWeapon(Weapon("Shotgun"));
    EXPECT_EQ(wc->emptySlots, 0);
    kvtest::SendRecorder rec;
    wc->SelectWeapon(2);
    // Slots are visited in ascending order: 0 and 1, then 3. The selected slot 2 gets no Disable.
    EXPECT_EQ(Sent(rec), (std::vector<std::string>{"Disable Knife", "Disable Pistol", "Disable Shotgun"}));
    EXPECT_EQ(wc->currentWeapon, 2);
    EXPECT_EQ(wc->currentWeaponScript.get(), wc->weapons[2]->GetComponent<korvane::ProtoWeapon>());
    rec.Clear();
    // Valid indices are 0 to 3, so these lie just below, just above and well above the range. The
    // recorder was cleared first, so an empty list proves that no weapon was holstered on the way.
    for (int bad : {-1, 4, 7}) wc->SelectWeapon(bad);
    EXPECT_TRUE(rec.sent().empty());
    EXPECT_EQ(wc->currentWeapon, 2) << "an index outside the slots changes nothing";
}

TEST_F(SlotsTest, SwitchingCyclesTheFirearmsAndNeverReachesTheKnife) {
    Build();
    struct Case {
        int from;
        bool slot2, slot3;
        int to;
    };
    // The cycle runs 1, 2, 3 and back to 1, passing over empty slots: from 2 with slot 3 empty it
    // returns to 1, and with both empty it stays on 1. From the knife in slot 0 it goes to 1.
    const Case cases[] = {
        {1, false, false, 1}, {1, true, false, 2}, {2, true, false, 1},
        {2, true, true, 3},   {3, true, true, 1},  {0, true, true, 1},
    };
    engine::Transform* second = Weapon("Smg");
    engine::Transform* third = Weapon("Shotgun");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " with " << c.slot2 << c.slot3);
        // Occupancy is written straight into the slots, so a row does not depend on what the
        // previous one left there. emptySlots is not updated, which shows that the choice follows
        // the slot pointers.
        wc->weapons[2] = c.slot2 ? second : nullptr;
        wc->weapons[3] = c.slot3 ? third : nullptr;
        wc->currentWeapon = c.from;
        wc->SwitchWeapon();
        EXPECT_EQ(wc->currentWeapon, c.to);
    }
}

TEST_F(SlotsTest, ABoughtWeaponReplacesAnOccupantOrTakesAFreeSlot) {
    Build();
    kvtest::SendRecorder rec;
    // Slot 2 is still free, so this purchase lowers emptySlots from 2 to 1. The second purchase
    // finds it occupied and must leave the count alone.
    wc->SetBoughtWeapon(Weapon("Smg"), 2);
    EXPECT_EQ(wc->emptySlots, 1);
    EXPECT_EQ(wc->currentWeapon, 2);
    EXPECT_EQ(wc->weapons[2]->gameObject()->tag(), "Null");
    // A Ref turns false once its object is destroyed, which makes the later check possible; a raw
    // pointer would be left dangling after the frame.
    engine::Ref<engine::GameObject> smg = wc->weapons[2]->gameObject();
    rec.Clear();
    wc->SetBoughtWeapon(Weapon("Rifle"), 2);
    EXPECT_EQ(wc->emptySlots, 1) << "a replaced occupant frees nothing";
    // The old occupant is holstered before the new weapon is prepared, and then selecting slot 2
    // holsters slots 0 and 1. Slot 3 is empty and gets no message.
    EXPECT_EQ(Sent(rec),
              (std::vector<std::string>{"Disable Smg", "PrepareToLoad Rifle", "Disable Knife", "Disable Pistol"}));
    Frames(1);
    EXPECT_FALSE(smg) << "the old weapon is destroyed";
    EXPECT_EQ(wc->weapons[2]->gameObject()->name(), "Rifle");
}

TEST_F(SlotsTest, ReplacingLeavesAFreshCatalogueCopyWhereTheNewWeaponLay) {
    Build();
    // The held weapon comes from the catalogue and carries id 1, because the replacement makes the
    // dropped copy from the catalogue line with that id.
    engine::Transform* held = CatalogueWeapon(1);
    held->gameObject()->AddComponent<korvane::ProtoWeapon>()->id = 1;
    wc->LoadWeapon(held);
    // Fills slot 3 as a control, to show that only the selected slot changes.
    wc->LoadWeapon(Weapon("Shotgun"));
    wc->SelectWeapon(2);
    engine::Transform* lying = Weapon("Smg");
    lying->SetPosition({3, 0, 4});
    // ReplaceWeapon takes the new weapon from hittedObject and the slot from currentWeapon, so
    // both must be set before the call.
    wc->hittedObject = lying;
    wc->ReplaceWeapon();
    // The frame completes the destruction of the held weapon before Find looks for the dropped
    // copy by name.
    Frames(1);
    EXPECT_EQ(wc->weapons[2].get(), lying);
    EXPECT_EQ(lying->gameObject()->tag(), "Null");
    EXPECT_EQ(wc->currentWeaponScript.get(), lying->GetComponent<korvane::ProtoWeapon>());
    EXPECT_EQ(wc->weapons[3]->gameObject()->name(), "Shotgun") << "the other slots stay";
    engine::GameObject* dropped = engine::GameObject::Find("USP Tactical");
    ASSERT_NE(dropped, nullptr) << "the catalogue copy of the replaced weapon";
    EXPECT_NE(dropped->transform(), held) << "the held one is destroyed";
    EXPECT_EQ(dropped->transform()->position(), engine::Vector3(3, 0, 4));
    EXPECT_EQ(dropped->tag(), "Weapon") << "as the catalogue template made it";
}

TEST_F(SlotsTest, DuplicatesAreLookedForFromSlot1On) {
    Build();
    // Bare objects with nothing but a name are enough, since duplicates are matched by name. The
    // Knife matches slot 0 but is not reported, because the comparison begins at slot 1.
    auto* sameAsKnife = Create("Knife");
    auto* sameAsPistol = Create("Pistol");
    EXPECT_FALSE(wc->CheckForDuplicates(sameAsKnife->transform()));
    EXPECT_TRUE(wc->CheckForDuplicates(sameAsPistol->transform()));
}

TEST_F(SlotsTest, TheFirstBackHolsterWithoutAChildIsFree) {
    Build();
    // A holder counts as occupied when it has a child, whatever that child is. Full is listed
    // first and must be passed over; once Empty gets a child as well, the result is null.
    auto* full = Create("Full");
    Create("Long", full->transform());
    auto* empty = Create("Empty");
    wc->backHolders = {full->transform(), empty->transform()};
    EXPECT_EQ(wc->GetFreeBackholder(), empty->transform());
    Create("Other", empty->transform());
    EXPECT_EQ(wc->GetFreeBackholder(), nullptr);
}

}  // namespace
