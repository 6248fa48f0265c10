// The arena's supply point: hidden, shown with a random offer, taken, hidden again.
#include <gtest/gtest.h>

#include "arena/arena_ammo_pick_up.h"
#include "engine/base/random.h"
#include "level_objects_fixture.h"

namespace {

using korvane::ammoTypes;

// Takes supply points through their cycle of waiting hidden, showing an offer, being taken and
// hiding again. Spawn puts them out of reach, so a take happens through a direct PickAmmo call,
// while Seconds runs the wait down. Tests that need a certain offer redraw it through OfferUntil
// instead of waiting, and the caps from SetUp limit what a take adds.
class ArenaPickupTest : public kvtest::LevelObjectsTest {
protected:
    void SetUp() override {
        LevelObjectsTest::SetUp();
        BuildLevel();
        wc->maximumBullets = {50, 40, 20};  // rifle, pistol, shells
    }
    korvane::ArenaAmmoPickUp* Spawn(float spawnTime) {
        auto* go = Create("Supply");
        // Kept inactive while it is put together, so that it wakes with spawnTime already set; a 0
        // is then replaced by a drawn time.
        go->SetActive(false);
        go->SetLayer(kItemsLayer);
        go->SetTag("Ammo");
        go->transform()->SetPosition({30, 0, 30});  // out of the player's reach
        go->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        go->AddComponent<engine::MeshRenderer>();
        Create("ObjectiveLight", go->transform());
        auto* pickup = go->AddComponent<korvane::ArenaAmmoPickUp>();
        pickup->spawnTime = spawnTime;
        go->SetActive(true);
        return pickup;
    }
    static bool Shown(const korvane::ArenaAmmoPickUp* p) {
        return p->thisCollider->enabled() && p->thisRenderer->enabled() && p->spot->gameObject()->activeSelf();
    }
    // Hides and shows until the offer is what `wanted` accepts.
    void OfferUntil(korvane::ArenaAmmoPickUp* p, bool (*wanted)(const korvane::ArenaAmmoPickUp*)) {
        // The rarest offer, the med pack, comes once in 11 draws, so 200 draws miss it about 5
        // times in a billion.
        for (int draw = 0; draw < 200 && !wanted(p); ++draw) p->GenerateAmmo();
        ASSERT_TRUE(wanted(p));
    }
};

TEST_F(ArenaPickupTest, ItStartsHiddenAndWaitsTheSameTimeEveryCycle) {
    auto* fixed = Spawn(60);
    auto* drawn = Spawn(0);
    EXPECT_FALSE(Shown(fixed));
    EXPECT_TRUE(fixed->checkForRespawn);
    EXPECT_GE(drawn->spawnTime, 40);
    EXPECT_LE(drawn->spawnTime, 180);
    const float wait = drawn->spawnTime;
    Seconds(59.9f);
    EXPECT_FALSE(Shown(fixed));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(fixed));
    fixed->PickAmmo(player);
    EXPECT_FALSE(Shown(fixed));
    drawn->PickAmmo(player);
    EXPECT_EQ(drawn->spawnTime, wait) << "drawn once for the object's life";
    EXPECT_EQ(fixed->spawnTime, 60);
}

// A full 40 stays 40 and the offer is still used up. From 39, a draw of 10 to 29 would reach 49 to
// 68, and the cap brings it back to 40.
TEST_F(ArenaPickupTest, ATakeAddsOnlyBelowTheCapAndAMedPackAlways) {
    auto* p = Spawn(60);
    OfferUntil(p, [](const korvane::ArenaAmmoPickUp* q) { return !q->isMedPack && q->ammoType == ammoTypes::pistol; });
    wc->mm42 = 40;
    p->PickAmmo(player);
    EXPECT_EQ(wc->mm42, 40);
    EXPECT_GE(p->ammoCount, 10);
    EXPECT_LE(p->ammoCount, 29);
    EXPECT_FALSE(Shown(p)) << "hidden again though nothing was added";

    OfferUntil(p, [](const korvane::ArenaAmmoPickUp* q) { return !q->isMedPack && q->ammoType == ammoTypes::pistol; });
    wc->mm42 = 39;
    p->PickAmmo(player);
    EXPECT_EQ(wc->mm42, 40) << "the whole draw, clamped to the cap";

    OfferUntil(p, [](const korvane::ArenaAmmoPickUp* q) { return q->isMedPack; });
    wc->gotHealthPack = 1;
    p->PickAmmo(player);
    EXPECT_EQ(wc->gotHealthPack, 1);
    // gotHealthPack is 1 before and after, so the sound is the trace that the take happened.
    int medSounds = 0;
    for (const auto& call : wc->sound->calls()) medSounds += call.clip == "MedpackPick";
    EXPECT_EQ(medSounds, 1) << "handed over while the player holds one";
}

TEST_F(ArenaPickupTest, TheOffersComeInTheirShares) {
    auto* p = Spawn(60);
    engine::Random::Seed(11);
    int pistol = 0, rifle = 0, med = 0, shotgun = 0;
    for (int draw = 0; draw < 11000; ++draw) {
        p->GenerateAmmo();
        if (p->isMedPack) ++med;
        else if (p->ammoType == ammoTypes::pistol) ++pistol;
        else if (p->ammoType == ammoTypes::rifle) ++rifle;
        else if (p->ammoType == ammoTypes::shotgun) ++shotgun;
    }
    // The shares are 5, 3, 1 and 2 parts of 11, so 11000 draws give about 1000 for each part.
    EXPECT_NEAR(pistol, 5000, 250);
    EXPECT_NEAR(rifle, 3000, 250);
    EXPECT_NEAR(med, 1000, 150);
    EXPECT_NEAR(shotgun, 2000, 200);
}

}  // namespace
