// A soldier in a small level, through the frame loop: it patrols, sees the
// player, runs at him, aims and shoots him; a shot behind a wall brings it to
// the noise; a spent magazine sends it to a safe point to reload; a grenade
// warning sends it running; shots to its hit boxes kill it, dropping its gun
// and alarming a comrade, and the level brings it back.
#include "core/core_messages.h"
#include "core/object_pools.h"
#include "engine/math/vector.h"
#include "support/soldier_fixture.h"

namespace {

using engine::Vector3;

class SoldierScenario : public kvtest::SoldierSceneTest {
protected:
    // A wall across the middle of the level, open at both ends (x beyond ±8).
    void SetUpLevel(const Vector3& playerAt) {
        BuildSoldierLevel(playerAt);
        Wall({0, 1.5f, 0}, {16, 3, 0.4f});
        Patrol({0, 0, -12}, {{-6, 0, 0}, {6, 0, 0}, {0, 0, -6}});
        Patrol({0, 0, 14}, {{-5, 0, 0}, {5, 0, 0}});
        BuildMesh();
        health->health = 100000;  // the player outlasts every magazine here
    }
    korvane::UbotWeapon* Gun(korvane::Ubot* s) { return s->weaponScript.TryGet(); }
};

TEST_F(SoldierScenario, PatrolsThenSeesThePlayerRunsAtHimAimsAndHitsHim) {
    SetUpLevel({0, 0, 10});  // behind the wall
    korvane::Ubot* s = Soldier({0, 0, -10});
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(RunUntil(s, "Patroling", 12)) << State(s) << log.Dump();
    const Vector3 start = s->transform()->position();
    Seconds(1.5f);
    EXPECT_GT(Flat(s->transform()->position(), start), 0.5f) << "it walks to its point";
    EXPECT_EQ(s->patrolPoints.TryGet(), patrol->transform()->GetChild(0)->gameObject()) << "the nearer group";

    // The player steps round the wall's end, in front of it and 16 m away.
    const Vector3 at = s->transform()->position() + 16.0f * s->transform()->forward();
    player->transform()->SetPosition({at.x, 0, at.z});
    Frames(2);
    EXPECT_EQ(State(s), "Pursuiting") << log.Dump();
    const float before = health->health;
    ASSERT_TRUE(RunUntil(s, "AimingProcess", 5)) << State(s);
    EXPECT_LT(Flat(s->transform()->position(), player->transform()->position()), s->attackDistance + 0.5f);
    // It holds its aim for 1.5 times the aiming clip before the first shot.
    Seconds(0.55f);
    EXPECT_EQ(State(s), "AimingProcess");
    EXPECT_FLOAT_EQ(health->health, before);
    Seconds(1.0f);
    EXPECT_EQ(State(s), "InAiming");
    EXPECT_LT(health->health, before) << "shot";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(SoldierScenario, AShotBehindTheWallBringsItToTheNoise) {
    SetUpLevel({0, 0, 5});
    korvane::Ubot* s = Soldier({0, 0, -4}, 180, {{"waitAtStart", true}});
    Frames(1);
    s->Idle();
    s->randomTime = 100;  // it would not patrol yet
    Frames(1);
    PlayerShotNoise();
    Frames(1);
    EXPECT_EQ(State(s), "Confusion") << "a calm soldier first stands and listens";
    // The wall hides the noise, so it runs round it rather than turning to it.
    ASSERT_TRUE(RunUntil(s, "RunningToSoundSource", 4)) << State(s);
    const Vector3 from = s->transform()->position();
    ASSERT_TRUE(RunUntil(s, "Pursuiting", 10)) << State(s) << log.Dump();
    EXPECT_GT(Flat(s->transform()->position(), from), 4) << "round the wall's end, where it sees him";
    EXPECT_EQ(s->targetObject.TryGet(), player->transform());
}

TEST_F(SoldierScenario, AfterItsShotsAndOneEmptyPullItReloadsAtASafePointAndComesBack) {
    SetUpLevel({0, 0, -1});
    korvane::Ubot* s = Soldier({0, 0, -7});
    korvane::UbotWeapon* gun = Gun(s);
    const Vector3 fought = player->transform()->position();
    ASSERT_TRUE(RunUntil(s, "InAiming", 4)) << State(s);
    ASSERT_EQ(gun->magazineSize, 12);
    int shots = 0;
    int last = gun->bulletsLeft;
    while (State(s) == "InAiming" && shots < 20) {
        Frames(1);
        if (gun->bulletsLeft < last) ++shots;
        last = gun->bulletsLeft;
    }
    EXPECT_EQ(shots, 13) << "twelve rounds and one empty pull";
    EXPECT_EQ(State(s), "FindingReloadPlace");
    // Out of its sight it runs to reload; seen, it would reload on the spot.
    player->transform()->SetPosition({0, 0, 1});
    // The safe point is the far one of its group, away from the player.
    EXPECT_EQ(s->destinationPosition, patrol->transform()->GetChild(0)->GetChild(2)->position());
    EXPECT_LT(Flat(s->lastActionPosition, fought), 0.05f) << "where the player stood";
    const Vector3 from = s->transform()->position();
    ASSERT_TRUE(RunUntil(s, "Reloading", 11)) << State(s);
    // It reloads once 15 m from the player, on its way to the point.
    EXPECT_GT(Flat(s->transform()->position(), from), 4) << "it ran off to reload";
    EXPECT_LT(gun->bulletsLeft, 0);
    ASSERT_TRUE(RunUntil(s, "TurningToPath", 2)) << State(s);
    EXPECT_EQ(gun->bulletsLeft, 12);
    EXPECT_TRUE(Near(s->destinationPosition, s->lastActionPosition, 0.01f)) << "back where it fought";
}

TEST_F(SoldierScenario, AGrenadeWarningSendsItRunningAwayFromTheGrenade) {
    SetUpLevel({-20, 0, 20});
    korvane::Ubot* s = Soldier({0, 0, -12}, 0, {{"waitAtStart", true}});
    Frames(1);
    s->Idle();
    Frames(1);
    auto* grenade = Create("Grenade");
    grenade->transform()->SetPosition({0, 0, -9});
    // A live grenade warns the bodies around it one second after the throw.
    s->gameObject()->SendMessage(korvane::kRunFromGrenade, grenade->transform());
    EXPECT_EQ(State(s), "TurningToPath");
    ASSERT_TRUE(RunUntil(s, "Hiding", 3)) << State(s);
    const float near = engine::Distance(s->transform()->position(), grenade->transform()->position());
    Seconds(1.5f);
    EXPECT_GT(engine::Distance(s->transform()->position(), grenade->transform()->position()), near + 2);
    EXPECT_EQ(s->destinationPosition, patrol->transform()->GetChild(0)->GetChild(2)->position());
}

TEST_F(SoldierScenario, HitBoxesKillItItsGunDropsAComradeHearsAndTheLevelBringsItBack) {
    SetUpLevel({-20, 0, 20});
    korvane::Ubot* s = Soldier({0, 0, -12}, 0, {{"waitAtStart", true}});
    korvane::Ubot* comrade = Soldier({3, 0, -12}, 0, {{"waitAtStart", true}});
    Frames(1);
    s->Idle();
    comrade->Idle();
    comrade->randomTime = 100;
    Frames(1);
    ShootAt(s, kHead, 40);  // three times over for a head
    auto* rec = s->mainDamageRec.TryGet();
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->dead);
    EXPECT_EQ(State(s), "Wait");
    EXPECT_FALSE(s->navAgent->enabled());
    EXPECT_FALSE(s->blobShadow->gameObject()->activeSelf());
    EXPECT_EQ(State(comrade), "Confusion") << "the death cry reaches 4 m";
    // The pistol lies at the body.
    int dropped = 0;
    for (const auto& ref : pools->usps)
        if (const engine::GameObject* pickup = ref.TryGet();
            pickup && Flat(pickup->transform()->position(), s->transform()->position()) < 0.5f)
            ++dropped;
    EXPECT_EQ(dropped, 1);
    const Vector3 body = s->transform()->position();
    Seconds(2);
    EXPECT_EQ(State(s), "Wait");
    EXPECT_TRUE(Near(s->transform()->position(), body, 0.01f)) << "a dead soldier does not walk";

    s->gameObject()->SendMessage(korvane::kMainRevive);
    EXPECT_FALSE(rec->dead);
    EXPECT_FLOAT_EQ(rec->health, rec->defaultHealth);
    EXPECT_EQ(State(s), "Idling");
    EXPECT_TRUE(s->navAgent->enabled());
    EXPECT_TRUE(s->blobShadow->gameObject()->activeSelf());
    EXPECT_EQ(Gun(s)->bulletsLeft, Gun(s)->magazineSize);
    EXPECT_TRUE(RunUntil(s, "Patroling", 12)) << State(s);
}

}  // namespace
