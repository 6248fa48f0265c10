// The gun kinds: the aim and fire cycle, the fan of seven, the two
// magazines and their reloads, the flash and the knife, the ambush deaths.
#include "arenabots/ambush_shield_guy.h"
#include "arenabots/ambush_shoot_guy.h"
#include "arenabots/arena_pistol_guy.h"
#include "arenabots/arena_shield_guy.h"
#include "arenabots/arena_shoot_guy.h"
#include "arenabots/arena_shotgun_guy.h"
#include "engine/physics/collider.h"
#include "support/arena_bot_fixture.h"
#include "support/message_sink.h"

namespace {

using engine::Vector3;

class GunKinds : public kvtest::ArenaBotTest {
protected:
    // A hit-box plate on layer 11 that records what strikes it; it stops no sight.
    kvtest::MessageSink* Plate(const Vector3& at, const Vector3& size) {
        auto* go = Create("Plate");
        go->SetLayer(11);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(size);
        return go->AddComponent<kvtest::MessageSink>();
    }
    // The sink records whatever message reaches the plate, so the name is checked and other
    // messages do not count as hits.
    static int Hits(const kvtest::MessageSink* sink) {
        int n = 0;
        for (const auto& r : sink->received) n += r.name == "GetDamage" ? 1 : 0;
        return n;
    }
};

// The template key of a bot and the seconds it must leave between two shots.
struct FireCase {
    const char* key;
    float interval;
};

// Joins the arena fixture to gtest's parameters, so the one body below runs once for each
// FireCase.
class GunFireRate : public GunKinds, public ::testing::WithParamInterface<FireCase> {};

// Every kind aims for 1.5 x its 0.4 s aim clip, then shoots at once
// (the first test after creation passes) and is held to its fire interval.
TEST_P(GunFireRate, EachKindAimsThenFiresAtItsOwnInterval) {
    const FireCase& c = GetParam();
    BuildArena({0, 0, 0});
    health->health = 100000;
    auto* b = Bot(c.key, {0, 0, 6}, 180);
    Frames(2);
    ASSERT_EQ(State(b), "AimingProcess");
    EXPECT_TRUE(b->Agent()->isStopped);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(health->health, 100000);
    Seconds(0.1f);
    EXPECT_EQ(State(b), "InAiming");
    const float afterFirst = health->health;
    EXPECT_LT(afterFirst, 100000) << "the first shot hits the player";
    // With an interval of 0.7 s the first shot falls at about 0.6 s and the second at 1.3 s. This
    // wait ends at 1.25 s and the next at 1.45 s. For 1.5 s the same sums give 2.05 s and 2.25 s
    // around a shot due at 2.1 s.
    Seconds(c.interval - 0.1f);
    EXPECT_FLOAT_EQ(health->health, afterFirst) << "no second shot within the interval";
    Seconds(0.2f);
    EXPECT_LT(health->health, afterFirst);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GunFireRate,
                         ::testing::Values(FireCase{"Arena/ShootGuy", 0.7f}, FireCase{"Ambush/ShootGuy", 0.7f},
                                           FireCase{"Arena/PistolGuy", 0.7f}, FireCase{"Arena/ShotgunGuy", 1.5f}));

TEST_F(GunKinds, AHiddenTargetIsNotShotAndTheBotChasesAgain) {
    BuildArena({0, 0, 0});
    health->health = 100000;
    auto* b = Bot("Arena/ShootGuy", {0, 0, 6}, 180);
    Frames(2);
    // Half of the 0.6 s aim has passed when the wall goes up between the two, so the bot loses
    // sight of the player before its first shot. The next wait ends at 0.8 s, when that shot would
    // already have been fired.
    Seconds(0.3f);
    Wall({0, 1.5f, 3}, {6, 3, 0.3f});
    Seconds(0.5f);
    EXPECT_EQ(State(b), "Following");
    EXPECT_FLOAT_EQ(health->health, 100000);
}

TEST_F(GunKinds, AFanWhoseRaysAllMeetOneBodySendsSevenHits) {
    BuildArena({0, 0, 0});
    health->health = 100000;
    // The plate stands 1 m in front of the gun and is 200 m wide and high, so even the outermost
    // ray of the fan meets it. As a trigger on layer 11 it leaves the bot's view of the player
    // open, or he would not fire at all.
    auto* plate = Plate({0, 1.5f, 5}, {200, 200, 0.2f});
    auto* s = Bot<korvane::ArenaShotgunGuy>("Arena/ShotgunGuy", {0, 0, 6}, 180);
    Frames(2);
    // Long enough for one shot at 0.6 s and too short for the second at 2.1 s, hence seven hits
    // and one shell left of two.
    Seconds(0.7f);
    EXPECT_EQ(Hits(plate), 7);
    EXPECT_EQ(s->bulletsLeft, 1);
    EXPECT_GE(s->radius, 11);
    EXPECT_LE(s->radius, 16);
}

TEST_F(GunKinds, TheShotgunManReloadsInPlaceOfHisThirdShotAndKeepsHisShellsThroughDeath) {
    BuildArena({0, 0, 0});
    health->health = 100000;
    auto* s = Bot<korvane::ArenaShotgunGuy>("Arena/ShotgunGuy", {0, 0, 6}, 180);
    Frames(2);
    // The shots fall at about 0.6 s and 2.1 s, and this wait ends at 2.3 s. The third attempt is
    // due near 3.6 s, inside the next wait, which ends at 3.9 s.
    Seconds(0.7f + 1.6f);  // two shots
    EXPECT_EQ(s->bulletsLeft, 0);
    const float before = health->health;
    Seconds(1.6f);
    EXPECT_EQ(State(s), "Reloading");
    EXPECT_FLOAT_EQ(health->health, before) << "the third attempt is a reload";
    // The shells are back while he is still in the Reloading state, so the count alone does not
    // tell that he may fire.
    EXPECT_EQ(s->bulletsLeft, 2);
    // Goes frame by frame for up to 3 s and stops at the first shot. A single long wait could take
    // in a second shot and leave 0 shells instead of 1.
    for (float t = 0; t < 3 && s->bulletsLeft == 2; t += 1.0f / 60) Frames(1);
    ASSERT_EQ(s->bulletsLeft, 1) << "he shoots again after the reload";
    s->mainDamageRec->Kill();
    // No frame runs between the kill and the revival, so what is read next comes from the revive
    // message alone.
    s->gameObject()->SendMessage(korvane::kMainRevive);
    EXPECT_EQ(s->bulletsLeft, 1) << "revival refills nothing";
    EXPECT_EQ(State(s), "Following");
}

TEST_F(GunKinds, TheShieldManReloadsRightAfterHisSecondShot) {
    BuildArena({0, 0, 0});
    health->health = 100000;
    auto* near = Bot<korvane::ArenaShieldGuy>("Arena/ShieldGuy", {0, 0, 2}, 180);
    Frames(2);
    Seconds(0.7f);
    EXPECT_EQ(near->bulletsInMag, 1);
    const float afterOne = health->health;
    EXPECT_LT(afterOne, 100000);
    // The second shot and the start of the reload both fall within this wait. Unlike the shotgun
    // man, he does not need a further attempt at an empty magazine to begin reloading.
    Seconds(1.1f);
    EXPECT_EQ(State(near), "Reloading");
    EXPECT_EQ(near->bulletsInMag, 2);
    EXPECT_LT(health->health, afterOne);
}

TEST_F(GunKinds, TheShieldManHurtsNothingBeyondThreeMetresWhateverHisReach) {
    BuildArena({0, 0, 0});
    health->health = 100000;
    auto* far = Bot<korvane::ArenaShieldGuy>("Arena/ShieldGuy", {0, 0, 3.8f}, 180);
    // The longer reach makes him stop and fire at 3.8 m. Without it he might only walk closer, and
    // the unhurt player would prove nothing.
    far->attackDistance = 10;
    Frames(2);
    Seconds(1);
    EXPECT_EQ(far->bulletsInMag, 1) << "he did fire";
    EXPECT_FLOAT_EQ(health->health, 100000);
}

// The flash only ends itself: a shot during a stab leaves the stab's outcome due.
TEST_F(GunKinds, AShotDuringAStabDoesNotCancelTheStabsOutcome) {
    BuildArena({0, 0, 0});
    auto* b = Bot<korvane::ArenaShootGuy>("Arena/ShootGuy", {0, 0, -6});
    Frames(2);
    // The stab's outcome is put off to a later moment, so it is still pending when the flash is
    // switched on below.
    Stab(b, true, b->transform()->position() + Vector3(0, 0, 1));
    Frames(2);
    // Stands in for a shot: it lights the flash and starts the timer that puts it out.
    b->TurnLightOn();
    EXPECT_TRUE(b->flash->enabled());
    // Covers both the end of the flash and the stab's delayed outcome. If the flash's timer
    // cleared other pending calls, the bot would still be alive here.
    Seconds(1.5f);
    EXPECT_TRUE(IsDead(b));
    EXPECT_FALSE(b->flash->enabled()) << "the flash ends after 0.05 s";
}

TEST_F(GunKinds, AmbushKindsPayNothingAndTheShieldManDropsHisShield) {
    BuildArena({0, 0, 0});
    // The counter is static, so its value before the kills is kept and compared instead of a fixed
    // number.
    const int wave = korvane::AssaultWaveGenerator::enemiesOnWave;
    auto* rifle = Bot("Ambush/ShootGuy", {5, 0, -6});
    auto* shield = Bot<korvane::AmbushShieldGuy>("Ambush/ShieldGuy", {-5, 0, -6});
    auto* arenaShield = Bot<korvane::ArenaShieldGuy>("Arena/ShieldGuy", {0, 0, -8});
    Frames(2);
    // Looks the object up anew at each call, since the loose shield appears after the death and is
    // gone again later.
    const auto loose = [] { return engine::GameObject::Find("LooseShield(Clone)"); };
    rifle->mainDamageRec->Kill();
    shield->mainDamageRec->Kill();
    EXPECT_TRUE(payments.empty());
    EXPECT_EQ(korvane::AssaultWaveGenerator::enemiesOnWave, wave);
    // At death the shield in his hand is hidden at once, and a separate loose copy is found a
    // frame later. Revival shows the one in his hand again while the copy is left to its own
    // lifetime.
    EXPECT_FALSE(shield->shieldRef->activeSelf());
    Frames(1);
    EXPECT_NE(loose(), nullptr);
    shield->gameObject()->SendMessage(korvane::kMainRevive);
    EXPECT_TRUE(shield->shieldRef->activeSelf());
    Seconds(50.1f);
    EXPECT_EQ(loose(), nullptr) << "the loose shield lies for 50 s";

    // The arena twin was alive until now, so the single payment is his. His shield stays in his
    // hand.
    arenaShield->mainDamageRec->Kill();
    EXPECT_EQ(payments.size(), 1u);
    EXPECT_TRUE(arenaShield->shieldRef->activeSelf());
}

}  // namespace
