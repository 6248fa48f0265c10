// The bomber from its template: its sight, the forced run, the charge after a
// startle, the blast's values, one blast a life, and its death and revival.
#include <gtest/gtest.h>

#include "core/core_messages.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/square_head_bomber.h"
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "player/player_messages.h"
#include "support/creature_fixture.h"

namespace {

using korvane::SquareHeadBomber;

// Each test builds a fresh level with the player about 35 m from the origin, out of the way of a
// bomber placed there. A test makes its bomber, steps frames or seconds, then reads the state name
// and public fields.
class SquareHeadBomberTest : public kvtest::CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        BuildCreatureLevel({25, 0, 25});
    }
    // The one frame lets the bomber start, so it is already idling when a test gets it. A message
    // that must arrive before that frame needs MakeBomber instead.
    SquareHeadBomber* Ready(const engine::Vector3& at = {0, 0, 0}, float yaw = 0) {
        SquareHeadBomber* b = MakeBomber(at, yaw);
        Frames(1);
        return b;
    }
    void Noise(SquareHeadBomber* b, float panic = 1) {
        b->gameObject()->SendMessage(korvane::kHearSound, korvane::SoundParemeters(player->transform(), panic));
    }
};

TEST_F(SquareHeadBomberTest, IsNoEnemyBaseAndChargesAtSixMetresASecond) {
    SquareHeadBomber* b = Ready();
    EXPECT_EQ(b->GetComponent<korvane::ProtoEnemy>(), nullptr) << "the knife must pass it by";
    EXPECT_FLOAT_EQ(b->runSpeed, 6);
    EXPECT_EQ(StateOf(b), "IdlingProcess");
    EXPECT_FALSE(b->lightObj->gameObject()->activeSelf());
}

// Damage and push before the targets' own multipliers, by distance.
TEST_F(SquareHeadBomberTest, TheBlastFallsOffWithDistanceAndStopsAtFiveMetres) {
    struct Case {
        float distance;
        float damage, push;  // damage < 0: out of reach
    };
    // Damage is 80 / distance and push 10 / distance, so 2 m gives 40 and 5. The row at 0 expects
    // 800 and 100, the values for 0.1 m: the distance has a floor, which keeps the division
    // finite.
    const Case cases[] = {{1, 80, 10}, {2, 40, 5}, {4, 20, 2.5f}, {5.1f, -1, 0}, {0, 800, 100}};
    SquareHeadBomber* b = Ready({-10, 0, -10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        kvtest::ProbeBody body = Probe({-10 + c.distance, 0, -10}, 8, "Player", 0.01f);
        Frames(1);
        // The same bomber serves each row, and the flag left by the previous blast would block the
        // next one.
        b->alreadyExplode = false;
        b->Explode();
        if (c.damage < 0) {
            EXPECT_TRUE(body.hits->hits.empty());
        } else {
            // Stops the test here on a miss, since the next lines index the first hit.
            ASSERT_EQ(body.hits->hits.size(), 1u);
            EXPECT_NEAR(body.hits->hits[0].damage, c.damage, 1e-3f);
            EXPECT_NEAR(body.hits->hits[0].pushForce, c.push, 1e-3f);
        }
        // The old body must be gone before the next row, so that the blast meets that row's body
        // alone.
        engine::Destroy(body.go);
        Frames(1);
    }
}

TEST_F(SquareHeadBomberTest, ItExplodesOnceALifeSurvivesItsOwnBlastAndRevivesArmed) {
    SquareHeadBomber* b = Ready();
    kvtest::ProbeBody body = Probe({0, 0, 1.5f});
    kvtest::ProbeBody listener = Probe({3, 0, 3});
    const float health = b->mainDamageRec->health;
    Frames(1);
    b->MakeSimpleAttack();
    EXPECT_TRUE(b->alreadyExplode);
    EXPECT_TRUE(b->lightObj->gameObject()->activeSelf());
    EXPECT_NE(engine::GameObject::Find("BomberExplosion(Clone)"), nullptr);
    EXPECT_EQ(listener.ears->heard.size(), 1u) << "its blast is heard within 5 m";
    EXPECT_FLOAT_EQ(b->mainDamageRec->health, health) << "its own hit boxes carry its tag";
    Seconds(0.15f);
    EXPECT_FALSE(b->lightObj->gameObject()->activeSelf());
    // The count is taken after the first blast and compared after the second attack, so the check
    // does not depend on how many hits one blast deals.
    const std::size_t hits = body.hits->hits.size();
    b->MakeSimpleAttack();
    EXPECT_EQ(body.hits->hits.size(), hits) << "a second arrival";

    b->mainDamageRec->Kill();
    // Death drops the patrol group and revival finds one again, along with clearing the blast
    // flag.
    EXPECT_EQ(b->patrolPoints.TryGet(), nullptr);
    b->gameObject()->SendMessage(korvane::kMainRevive);
    EXPECT_FALSE(b->alreadyExplode);
    EXPECT_NE(b->patrolPoints.TryGet(), nullptr);
    EXPECT_EQ(StateOf(b), "IdlingProcess");
}

TEST_F(SquareHeadBomberTest, ItSeesAFoeInFrontAndChargesIt) {
    SquareHeadBomber* b = Ready();
    kvtest::ProbeBody foe = Probe({0, 0, 12}, 13, "Swat");
    Frames(1);
    EXPECT_EQ(StateOf(b), "Pursuiting");
    EXPECT_EQ(b->targetObject.TryGet(), foe.go->transform());
    // At 6 m/s the 12 m take about 2 s, so 3 s cover the run and the blast.
    Seconds(3);
    EXPECT_TRUE(b->alreadyExplode);
    EXPECT_LT(engine::Distance(b->transform()->position(), foe.go->transform()->position()), 2.0f);
}

TEST_F(SquareHeadBomberTest, AFoeBehindItIsNotSeen) {
    SquareHeadBomber* b = Ready();
    Probe({0, 0, -12}, 13, "Swat");
    Frames(5);
    EXPECT_EQ(StateOf(b), "IdlingProcess");
}

TEST_F(SquareHeadBomberTest, AForcedRunSentAtCreationChargesThePlayerAtOnce) {
    // Facing 180 degrees it has the player behind it, so sight cannot explain the charge. Ready is
    // avoided because the message has to come before the first frame.
    SquareHeadBomber* b = MakeBomber({0, 0, 0}, 180);
    b->gameObject()->SendMessage(korvane::kMakeEnemyRun);
    Frames(2);
    EXPECT_EQ(StateOf(b), "Pursuiting");
    EXPECT_FALSE(b->enemyMustRun);
    EXPECT_EQ(b->targetObject.TryGet(), player->transform());
}

TEST_F(SquareHeadBomberTest, AStartleWithNobodyNearRunsToItsLastDestinationUntilTimeRunsOut) {
    SquareHeadBomber* b = Ready();
    b->destinationPosition = {4, 0, 4};
    Noise(b);
    ASSERT_EQ(StateOf(b), "Confusion");
    ASSERT_TRUE(RunUntilState(b, "Pursuiting", 1.5f));
    // Even with up to 1.5 s of startle counted in, the 2.5 s below reach only 4 s, so it still
    // pursues after arriving. The 3 s after that pass the 5 s limit.
    b->actionTime = 5;
    Seconds(2.5f);
    EXPECT_LT(engine::Distance(b->transform()->position(), {4, 0, 4}), 1.0f);
    EXPECT_EQ(StateOf(b), "Pursuiting");
    EXPECT_TRUE(RunUntilState(b, "IdlingProcess", 3));
    EXPECT_FALSE(b->alreadyExplode);
}

TEST_F(SquareHeadBomberTest, ANoiseDuringAChargeBySightStopsItForItsStartleOnly) {
    SquareHeadBomber* b = Ready();
    Probe({0, 0, 14}, 13, "Swat");
    Frames(1);
    ASSERT_EQ(StateOf(b), "Pursuiting");
    Noise(b);
    EXPECT_EQ(StateOf(b), "Confusion");
    EXPECT_TRUE(RunUntilState(b, "Pursuiting", 1.5f));
}

TEST_F(SquareHeadBomberTest, EveryHitCriesAndLeadsToACharge) {
    SquareHeadBomber* b = Ready();
    // Both hits land with no frame between them, and each one must cry.
    for (int i = 0; i < 2; ++i) b->gameObject()->SendMessage(korvane::kGetHit, player->transform());
    EXPECT_EQ(Played(b->audioSrc.TryGet(), "Hit1"), 2);
    EXPECT_EQ(StateOf(b), "GettingHit");
    EXPECT_TRUE(RunUntilState(b, "Pursuiting", 1));
}

TEST_F(SquareHeadBomberTest, AStabMessageFromEitherSideKillsIt) {
    SquareHeadBomber* b = Ready();
    b->gameObject()->SendMessage(korvane::kBackStab, player->transform());
    EXPECT_EQ(StateOf(b), "Wait");
    // The kill comes 0.7 of the way through the death clip; for a 2 s clip that is 1.4 s, and 0.05
    // s is margin.
    Seconds(0.7f * b->meeleeDeath->length() + 0.05f);
    EXPECT_TRUE(b->mainDamageRec->dead);
    Seconds(10);
    EXPECT_EQ(StateOf(b), "Wait") << "the dead bomber does not tick";
}

}  // namespace
