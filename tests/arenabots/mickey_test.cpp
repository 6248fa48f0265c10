// The stone-and-barrel boss: the piles and spots farthest from the player,
// the cycle of two stone throws and a barrel, the stones and barrels that
// hurt the player once each, the barrel shot in his hand, and his death.
#include "arenabots/mickey_barrels.h"
#include "arenabots/mickey_stone.h"
#include "engine/physics/rigidbody.h"
#include "support/boss_fixture.h"

namespace {

using engine::Vector3;

class MickeyBoss : public kvtest::BossTest {
protected:
    // Piles at 10 m and 25 m from the player, barrel spots at 8 m and 20 m.
    korvane::Mickey* Level() {
        BuildArena({0, 0, 0});
        // Without this the player's health would creep back up between frames, and the exact
        // comparisons after a hit would fail.
        health->healthRestoreSpeed = 0;
        Spots("MicStones", {{10, 0, 0}, {-25, 0, 0}});
        Spots("MicBarrels", {{0, 0, 8}, {0, 0, -20}});
        // About 7 m from the player and close to neither pile, so he has to walk before his first
        // throw.
        return Mickey({-5, 0, -5});
    }
    template <class T>
    static std::vector<T*> All() {
        return engine::CurrentScene().FindObjectsOfType<T>();
    }
    // A projectile of the template placed by hand, as if thrown.
    template <class T>
    T* Drop(const char* key, const Vector3& at) {
        auto* go = engine::Instantiate(engine::Resources::Load<engine::Template>(key), at, engine::kIdentity);
        // Kinematic, it ignores gravity and stays where it was put, so its distance to the player
        // is the one the test chose.
        go->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return go->GetComponent<T>();
    }
};

TEST_F(MickeyBoss, HeThrowsFromThePileFarthestFromThePlayerTwiceThenFromTheFarthestBarrelSpot) {
    auto* m = Level();
    health->health = 100000;
    Frames(2);
    EXPECT_EQ(State(m), "CheckPileDistance");
    // With the player at the origin the piles are 10 m and 25 m away, so the one at x = -25 is
    // chosen.
    EXPECT_FLOAT_EQ(m->currentStonePoint->position().x, -25);
    EXPECT_FALSE(m->thisCollider->enabled());
    EXPECT_FALSE(m->rightStone->activeSelf());
    ASSERT_TRUE(RunUntil(m, "ThrowingStones", 15));
    EXPECT_EQ(m->stoneThrowCount, 1);
    // Now the pile at x = -25 is 1 m from the player and the one at x = 10 is 34 m away, so the
    // choice must flip. It is made anew for the second throw and not kept from the first.
    player->transform()->SetPosition({-24, 0, 0});
    ASSERT_TRUE(RunUntil(m, "CheckPileDistance", 2));
    EXPECT_FLOAT_EQ(m->currentStonePoint->position().x, 10) << "the pile now farthest";
    ASSERT_TRUE(RunUntil(m, "ThrowingStones", 20));
    ASSERT_TRUE(RunUntil(m, "CheckBarrelDistance", 2));
    // From (-24, 0, 0) the spot at z = 8 is about 25.3 m away and the one at z = -20 about 31.2 m,
    // so the second is chosen.
    EXPECT_FLOAT_EQ(m->currentBarrelPoint->position().z, -20) << "the spot farthest from the player";
    ASSERT_TRUE(RunUntil(m, "ThrowingBarrel", 20));
    ASSERT_TRUE(RunUntil(m, "CheckPileDistance", 3));
    // The count goes back to zero with the barrel throw, which opens a new cycle of two stones.
    EXPECT_EQ(m->stoneThrowCount, 0);
}

TEST_F(MickeyBoss, BothStonesOfAThrowFlyAtThePlayerFromTheirOwnHands) {
    auto* m = Level();
    Frames(2);
    // The throws are called directly and no frame runs before the checks, so both stones are still
    // exactly where they left the hands.
    m->ThrowLeftStone();
    m->ThrowRightStone();
    const auto stones = All<korvane::MickeyStone>();
    ASSERT_EQ(stones.size(), 2u);
    // Indexing by hand relies on the search returning the stones in the order they were created,
    // left before right.
    EXPECT_EQ(stones[0]->transform()->position(), m->leftStone->transform()->position());
    EXPECT_EQ(stones[1]->transform()->position(), m->rightStone->transform()->position());
    for (auto* s : stones) {
        const Vector3 v = s->GetComponent<engine::Rigidbody>()->velocity();
        const Vector3 toPlayer = PlayerAt() - s->transform()->position();
        // Height is left out of both vectors, so this tests the heading over the ground alone.
        EXPECT_GT(engine::Dot(Vector3(v.x, 0, v.z), Vector3(toPlayer.x, 0, toPlayer.z)), 0);
        EXPECT_GT(v.y, 0) << "a far throw aims high";
    }
}

// 30 damage each, fatal below 7 (stone) or 22 (barrel), and only once.
TEST_F(MickeyBoss, AStoneOrABarrelNearThePlayerHurtsHimOnce) {
    struct Case {
        const char* key;
        float reach;
        float health;
        bool dies;
    };
    // The healths sit just under the fatal limits: 36 - 30 = 6 is below 7, and 51 - 30 = 21 is
    // below 22. From 100 the player keeps 70 either way.
    const Case cases[] = {{"Prefabs/Enemies/Parts/MickeyStone", 1.4f, 100, false},
                          {"Prefabs/Enemies/Parts/MickeyStone", 1.4f, 36, true},
                          {"Prefabs/Enemies/Parts/MickeyBarrel", 1.9f, 100, false},
                          {"Prefabs/Enemies/Parts/MickeyBarrel", 1.9f, 51, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(c.health);
        // The level is set up again for each case, since two of the cases end with the player
        // dead.
        Level();
        Frames(2);
        // Squarely hit at full weight, without the critical hold.
        health->playerCamera = nullptr;
        health->damageMultiplyer = 1;
        health->allowCritMode = false;
        health->health = c.health;
        // The key's ending tells which component to fetch. A barrel also needs barActive set by
        // hand, because here no throw has done it.
        const bool barrel = std::string(c.key).ends_with("Barrel");
        if (barrel) {
            Drop<korvane::MickeyBarrels>(c.key, PlayerAt() + Vector3(c.reach, 0.5f, 0))->barActive = true;
        } else {
            Drop<korvane::MickeyStone>(c.key, PlayerAt() + Vector3(c.reach, 0.5f, 0));
        }
        Frames(1, 0.05f);  // several physics steps before it is gone
        Frames(1);
        EXPECT_EQ(health->dead, c.dies);
        if (!c.dies) {
            // A second hit would leave 40 instead of 70, so this also proves that the damage came
            // once.
            EXPECT_FLOAT_EQ(health->health, c.health - 30);
        }
        EXPECT_TRUE(All<korvane::MickeyStone>().empty());
        EXPECT_TRUE(All<korvane::MickeyBarrels>().empty());
    }
}

TEST_F(MickeyBoss, ABarrelShotThreeTimesInHisHandWoundsHimAndHeReacts) {
    auto* m = Level();
    Frames(2);
    m->BarrelON();
    auto* b = m->newBarrel->GetComponent<korvane::MickeyBarrels>();
    // The same shot is sent three times. The barrel counts hits and breaks at the third.
    const korvane::DamageParams shot(Eye(), b->transform()->position(), 5, 10);
    for (int i = 0; i < 2; ++i) b->gameObject()->SendMessage(korvane::kGetDamage, shot);
    EXPECT_FALSE(b->damaged);
    b->gameObject()->SendMessage(korvane::kGetDamage, shot);
    EXPECT_TRUE(b->damaged);
    // The barrel bursting in his hand costs him a quarter of his full health at once, before any
    // frame runs.
    EXPECT_FLOAT_EQ(Health(m), 0.75f * m->mainDamageRec->defaultHealth);
    EXPECT_EQ(State(m), "Reacting");
    const float playerHealth = health->health;
    Frames(2);
    // The reference turns false once the barrel object is destroyed, which is why two frames are
    // run first.
    EXPECT_FALSE(m->newBarrel) << "shot to pieces";
    EXPECT_FLOAT_EQ(health->health, playerHealth) << "a shot barrel never hurts the player";
    m->ThrowBarrel();
    EXPECT_EQ(State(m), "Reacting") << "an empty hand reacts too";
}

TEST_F(MickeyBoss, AThrownBarrelShotFarFromHimSparesHimAndOneThatLandsFarFromThePlayerHurtsNobody) {
    auto* m = Level();
    Frames(2);
    auto* far = Drop<korvane::MickeyBarrels>("Prefabs/Enemies/Parts/MickeyBarrel", {10, 0.5f, 10});
    // Drop does not tell the barrel whose it is, so the links to the boss are set by hand. With
    // them in place, his full health shows that the distance of about 21 m spared him.
    far->mickey = m->transform();
    far->mickeyDamg = m->mainDamageRec;
    far->mickeyScript = m;
    const korvane::DamageParams shot(Eye(), far->transform()->position(), 5, 10);
    for (int i = 0; i < 3; ++i) far->gameObject()->SendMessage(korvane::kGetDamage, shot);
    EXPECT_FLOAT_EQ(Health(m), m->mainDamageRec->defaultHealth);

    auto* landing = Drop<korvane::MickeyBarrels>("Prefabs/Enemies/Parts/MickeyBarrel", {6, 3, 6});
    // Drop froze it, and it has to fall here. From 3 m that takes about 0.8 s, well within the
    // wait, and it lands about 8.5 m from the player.
    landing->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
    landing->barActive = true;
    Seconds(1.5f);
    EXPECT_TRUE(All<korvane::MickeyBarrels>().empty()) << "it explodes at its first contact";
    EXPECT_FLOAT_EQ(health->health, 100);
}

TEST_F(MickeyBoss, KilledByABarrelHeLosesHandsAndHeadAndPlaysHisVideoTwoSecondsLater) {
    auto* m = Level();
    Frames(2);
    // A fifth of his health is less than the quarter a bursting barrel takes, so the third shot
    // below kills him.
    m->mainDamageRec->health = 0.2f * m->mainDamageRec->defaultHealth;
    m->BarrelON();
    for (int i = 0; i < 3; ++i)
        m->newBarrel->SendMessage(korvane::kGetDamage, korvane::DamageParams(Eye(), PlayerAt(), 5, 10));
    EXPECT_TRUE(IsDead(m));
    Frames(2);
    for (const auto* part : {m->lHand.TryGet(), m->rHand.TryGet(), m->head.TryGet()})
        EXPECT_EQ(part->transform()->localScale(), Vector3(0.01f, 0.01f, 1));
    EXPECT_FALSE(gui->bossPanel->gameObject()->activeSelf());
    EXPECT_TRUE(payments.empty());
    Seconds(1.9f);
    // The two frames and 1.9 s still fall short of the two seconds after his death, and the next
    // 0.2 s passes them.
    EXPECT_EQ(Starts(video), 0);
    Seconds(0.2f);
    EXPECT_EQ(Starts(video), 1);
}

TEST_F(MickeyBoss, WithoutPilesOrSpotsHeWarnsAndStands) {
    // Set up without Level, which would place the piles and the spots.
    BuildArena({0, 0, 0});
    auto* m = Mickey({-5, 0, -5});
    Frames(2);
    EXPECT_TRUE(log.Contains("Mickey can't find stone points"));
    EXPECT_TRUE(log.Contains("Mickey can't find barrel points"));
    Seconds(2);
    EXPECT_EQ(State(m), "CheckPileDistance");
}

}  // namespace
