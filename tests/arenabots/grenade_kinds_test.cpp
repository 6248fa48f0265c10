// The grenade kinds: the tommy's aim and throw rate, the zil's throw at the
// cost of its own health, its punch at close quarters and its answer to the knife.
#include "arenabots/arena_tommy.h"
#include "arenabots/arena_zil.h"
#include "player/arena_zil_grenade.h"
#include "player/zil_grenade.h"
#include "support/arena_bot_fixture.h"

namespace {

using engine::Vector3;

// BuildArenaOnce with built_ lets a loop over cases share one arena within a test, while tests
// with a single scene call BuildArena themselves.
class GrenadeKinds : public kvtest::ArenaBotTest {
protected:
    template <class G>
    int Count() const {
        return static_cast<int>(engine::CurrentScene().FindObjectsOfType<G>().size());
    }
    void BuildArenaOnce() {
        if (!built_) BuildArena({0, 0, 10});
        built_ = true;
    }
    // Numbers the zils of a test so that they stand 4 m apart along x, at 0, 4, 8 and 12, and do
    // not overlap.
    int zils_ = 0;

private:
    bool built_ = false;
};

TEST_F(GrenadeKinds, ATommyThrowsOnceAimedThenEveryOneAndAHalfSecondsAndChasesWhenOutOfReach) {
    BuildArena({0, 0, 0});
    // A large reserve keeps the player alive through the grenades, so that the thrower does not
    // lose its target halfway.
    health->health = 100000;
    auto* t = Bot<korvane::ArenaTommy>("Arena/Tommy", {0, 0, -6});
    Frames(2);
    ASSERT_EQ(State(t), "AimingProcess");
    EXPECT_TRUE(t->Agent()->isStopped);
    Seconds(0.55f);  // 1.5 x the 0.4 s aim clip is 0.6 s
    EXPECT_EQ(Count<korvane::ZilGrenade>(), 0);
    Seconds(0.1f);
    EXPECT_EQ(State(t), "InAiming");
    EXPECT_EQ(Count<korvane::ZilGrenade>(), 1);
    // The first throw comes at about 0.6 s and the next is due near 2.1 s. The checks at 2.05 s
    // and 2.25 s lie on either side of it.
    Seconds(1.4f);
    EXPECT_EQ(Count<korvane::ZilGrenade>(), 1) << "1.5 s between throws";
    Seconds(0.2f);
    EXPECT_EQ(Count<korvane::ZilGrenade>(), 2);
    // That puts 18 m between the two, out of the tommy's reach.
    player->transform()->SetPosition({0, 0, 12});
    Frames(2);
    EXPECT_EQ(State(t), "Following");
}

// The stab costs 30 health: below 0 it dies (paid), at exactly 0 it punches.
TEST_F(GrenadeKinds, AStabFromEitherSideCostsAZilThirtyHealth) {
    struct Case {
        float health;
        bool front;
        bool dies;
    };
    // 25 - 30 is -5 and kills, 30 - 30 is 0 and does not. Both healths are tried from both sides,
    // so the side must make no difference.
    for (const Case& c : {Case{25, true, true}, Case{30, true, false}, Case{30, false, false}, Case{25, false, true}}) {
        SCOPED_TRACE(c.health);
        BuildArenaOnce();
        auto* z = Bot<korvane::ArenaZil>("Arena/Zil", {4 * static_cast<float>(zils_++), 0, -6});
        Frames(1);
        z->mainDamageRec->health = c.health;
        // Payments pile up across the cases because the arena is shared, so the growth is compared
        // and not the total.
        const auto paid = payments.size();
        Stab(z, c.front, z->transform()->position() + Vector3(0, 0, 1));
        EXPECT_EQ(IsDead(z), c.dies);
        EXPECT_EQ(payments.size(), paid + (c.dies ? 1 : 0));
        if (!c.dies) {
            EXPECT_FLOAT_EQ(Health(z), 0);
            EXPECT_EQ(State(z), "BreakingOutProcess");
        }
    }
}

TEST_F(GrenadeKinds, AZilPunchesANearTargetAndThrowsAtAFarOne) {
    BuildArena({0, 0, 0});
    health->health = 100000;
    // The two stand at 1.4 m and 1.6 m on opposite sides of the player, just inside and just
    // outside punching range.
    auto* nearZil = Bot<korvane::ArenaZil>("Arena/Zil", {0, 0, -1.4f});
    auto* farZil = Bot<korvane::ArenaZil>("Arena/Zil", {0, 0, 1.6f}, 180);
    Frames(2);
    EXPECT_EQ(State(nearZil), "BreakingOutProcess");
    EXPECT_EQ(State(farZil), "ShootProcess");
    // Read before the clip's event, because the throw itself takes the 10 health.
    const float full = Health(farZil);
    Seconds(0.8f);  // the throwing clip's event at 0.7 s
    EXPECT_EQ(Count<korvane::ArenaZilGrenade>(), 1);
    EXPECT_FLOAT_EQ(Health(farZil), full - 10);
}

TEST_F(GrenadeKinds, AZilWhoseThrowCostsItsLifeDiesPaidAndTheGrenadeStillFlies) {
    BuildArena({0, 0, 0});
    auto* z = Bot<korvane::ArenaZil>("Arena/Zil", {0, 0, -6});
    Frames(1);
    z->mainDamageRec->health = 8;
    // Called directly, this skips the aim and the clip. The throw costs 10 of the 8 health left,
    // so the zil dies inside its own shot.
    z->MakeSingleShot();
    EXPECT_TRUE(IsDead(z));
    EXPECT_EQ(payments.size(), 1u);
    EXPECT_EQ(Count<korvane::ArenaZilGrenade>(), 1);
    // The grenade outlives its thrower here, and its flight and end must log no error.
    Seconds(1.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(GrenadeKinds, AThrowerWithoutItsGrenadeThrowsNothingAndSaysSo) {
    BuildArena({0, 0, 0});
    auto* t = Bot<korvane::ArenaTommy>("Arena/Tommy", {0, 0, -6});
    t->bulletPrefab = nullptr;
    Frames(1);
    // One direct call with no prefab, so exactly one error is expected.
    t->MakeSingleShot();
    EXPECT_EQ(Count<korvane::ZilGrenade>(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << log.Dump();
}

}  // namespace
