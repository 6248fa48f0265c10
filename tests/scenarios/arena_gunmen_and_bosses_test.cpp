// Gunmen and the two bosses in a walled arena, through the frame loop: a
// rifleman aims and fires at the player, a shotgun man empties his gun and
// reloads, an ambush rifleman dies for nothing, a shield man's shield stops
// the player's shots; the chainsaw boss chases and grabs the player, is
// stabbed in its slow phase, drives the boss bar and plays its video after
// its death; the stone-and-barrel boss throws from the pile farthest from the
// player and plays his video after his death.
#include "arenabots/ambush_shoot_guy.h"
#include "arenabots/arena_shield_guy.h"
#include "arenabots/arena_shoot_guy.h"
#include "arenabots/arena_shotgun_guy.h"
#include "arenabots/mickey_stone.h"
#include "engine/physics/physics.h"
#include "support/boss_fixture.h"

namespace {

using engine::Vector3;

class GunmenAndBosses : public kvtest::BossTest {
protected:
    void Arena() {
        BuildArena({0, 0, -12}, [this] {
            Wall({0, 1.5f, -25}, {50, 3, 0.4f});
            Wall({0, 1.5f, 25}, {50, 3, 0.4f});
            Wall({-25, 1.5f, 0}, {0.4f, 3, 50});
            Wall({25, 1.5f, 0}, {0.4f, 3, 50});
        });
        health->healthRestoreSpeed = 0;
    }
};

TEST_F(GunmenAndBosses, GunmenShootTheShotgunReloadsAndAShieldStopsThePlayersShots) {
    Arena();
    health->health = 100000;
    auto* rifle = Bot<korvane::ArenaShootGuy>("Arena/ShootGuy", {-4, 0, 0}, 180);
    auto* shotgun = Bot<korvane::ArenaShotgunGuy>("Arena/ShotgunGuy", {3, 0, -6}, 180);
    Frames(2);
    EXPECT_EQ(State(rifle), "AimingProcess") << "it stops to aim";
    Seconds(0.7f);
    EXPECT_EQ(State(rifle), "InAiming");
    EXPECT_LT(health->health, 100000) << "the first volley hits";
    EXPECT_TRUE(rifle->flash->enabled() || rifle->lastShotTime > 0);
    Seconds(3.2f);
    EXPECT_EQ(shotgun->bulletsLeft, 2) << "two shots, then a reload";
    EXPECT_TRUE(shotgun->thisAnimation->GetState(engine::Name(shotgun->reloadAnimation->name()))->enabled());

    auto* twin = Bot("Ambush/ShootGuy", {-8, 0, 5}, 180);
    Frames(2);
    const auto paidBefore = payments.size();
    twin->mainDamageRec->Kill();
    EXPECT_EQ(payments.size(), paidBefore) << "an ambush twin pays nothing";

    auto* shield = Bot<korvane::ArenaShieldGuy>("Arena/ShieldGuy", {0, 0, -10}, 180);
    Frames(2);
    const Vector3 eye = PlayerAt() + Vector3(0, 1.2f, 0);
    const Vector3 chest = shield->transform()->Find("metarig/hips/spine/chest")->position();
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(eye, chest - eye, hit, 30, 1 << 11));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Plate") << "the shield is in the way";
    const float before = Health(shield);
    hit.collider->gameObject()->SendMessage(korvane::kGetDamage, korvane::DamageParams(Eye(), hit.point, 5, 40),
                                            engine::SendMessageOptions::DontRequireReceiver);
    EXPECT_FLOAT_EQ(Health(shield), before);
}

TEST_F(GunmenAndBosses, TheChainsawBossGrabsIsStabbedInItsSlowPhaseAndPlaysItsVideo) {
    Arena();
    health->health = 100;
    auto* c = Corp({0, 0, 0}, 180);
    Frames(2);
    EXPECT_TRUE(gui->bossPanel->gameObject()->activeSelf());
    ASSERT_TRUE(RunUntil(c, "MakingAttack", 6)) << "it chases and grabs";
    EXPECT_LT(engine::Distance(c->transform()->position(), PlayerAt()), 2.5f);
    ASSERT_TRUE(RunUntil(c, "StartingChainsawFast", 3)) << "the player lives and is let go";
    EXPECT_FALSE(health->dead);

    // The player keeps away until the chase is over, then comes back with his knife.
    c->chaseTime = 2;
    const float full = c->mainDamageRec->defaultHealth;
    for (int stab = 0; stab < 5; ++stab) {
        SCOPED_TRACE(stab);
        player->transform()->SetPosition({0, 0, c->transform()->position().z < 0 ? 20.0f : -20.0f});
        ASSERT_TRUE(RunUntil(c, "StartingChainsawSlow", 6));
        EXPECT_TRUE(c->knifeIcon->activeSelf());
        player->transform()->SetPosition(c->transform()->position() + c->transform()->forward());
        c->ReturnFrontstabAnimation();
        Stab(c, true, PlayerAt());
        Seconds(1.6f);
        if (stab < 4) {
            EXPECT_FLOAT_EQ(gui->bossHealth->fillAmount(), Health(c) / full);
        }
    }
    EXPECT_TRUE(IsDead(c));
    EXPECT_FALSE(gui->bossPanel->gameObject()->activeSelf());
    Seconds(2.1f);
    EXPECT_EQ(Starts(video), 1);
}

TEST_F(GunmenAndBosses, TheStoneBossThrowsFromTheFarthestPileAndPlaysHisVideo) {
    Arena();
    Spots("MicStones", {{-20, 0, -20}, {20, 0, 20}});
    Spots("MicBarrels", {{-20, 0, 0}, {20, 0, 0}});
    player->transform()->SetPosition({10, 0, 10});
    auto* m = Mickey({0, 0, -5});
    Frames(2);
    ASSERT_TRUE(RunUntil(m, "ThrowingStones", 20));
    EXPECT_LT(engine::Distance(m->transform()->position(), Vector3(-20, 0, -20)), 1.5f);
    Seconds(1.1f);
    EXPECT_FALSE(engine::CurrentScene().FindObjectsOfType<korvane::MickeyStone>().empty()) << "stones are thrown";
    m->mainDamageRec->Kill();
    EXPECT_FALSE(gui->bossPanel->gameObject()->activeSelf());
    Seconds(2.1f);
    EXPECT_EQ(Starts(video), 1);
}

}  // namespace
