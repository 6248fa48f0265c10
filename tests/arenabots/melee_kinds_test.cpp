// The melee kinds: the hit man's own front stab, the melee guy's leap, the
// lumberjack's calm and rage and its stab, and the ambush twins' unpaid death.
#include <type_traits>

#include "arenabots/ambush_hit_guy.h"
#include "arenabots/ambush_lumberjack.h"
#include "arenabots/ambush_melee_guy.h"
#include "arenabots/arena_hit_guy.h"
#include "arenabots/arena_lumberjack.h"
#include "arenabots/arena_melee.h"
#include "engine/math/vector.h"
#include "support/arena_bot_fixture.h"

namespace {

using engine::Vector3;
using korvane::ArenaBot;
using korvane::StabReactions;

class MeleeKinds : public kvtest::ArenaBotTest {};

TEST_F(MeleeKinds, AHitManStabbedFromTheFrontKeepsHisColliderAndDiesOrFightsOnByHisReaction) {
    BuildArena({0, 0, 10});
    auto* survivor = Bot<korvane::ArenaHitGuy>("Arena/HitGuy", {-3, 0, -3});
    auto* victim = Bot<korvane::ArenaHitGuy>("Arena/HitGuy", {3, 0, -3});
    // Both men get the same front stab at the same moment and differ only in this reaction.
    // BackOnly lets him survive a front stab, while the victim keeps the reaction from his
    // template.
    survivor->stabReaction = StabReactions::BackOnly;
    Frames(1);
    EXPECT_EQ(survivor->ReturnFrontstabAnimation(), survivor->frontAni);
    EXPECT_NE(survivor->ReturnBackstabAnimation(), nullptr);
    Stab(survivor, true, {-3, 0, 0});
    Stab(victim, true, {3, 0, 0});
    // Checked straight after the stab, while the outcome is still pending.
    EXPECT_TRUE(victim->thisCollider->enabled());
    EXPECT_EQ(State(victim), "Wait");
    // The outcome falls between 1.3 s and 1.4 s. At 0.9 of the clip, that puts the clip's length
    // between about 1.44 s and 1.56 s.
    Seconds(1.3f);
    EXPECT_FALSE(IsDead(victim)) << "the outcome comes at 0.9 x the clip";
    Seconds(0.1f);
    EXPECT_TRUE(IsDead(victim));
    EXPECT_FALSE(IsDead(survivor));
    EXPECT_EQ(State(survivor), "Following");
    EXPECT_TRUE(survivor->Agent()->enabled());
}

TEST_F(MeleeKinds, AMeleeGuyLeapsAtAFarTargetAndStrikesANearOne) {
    BuildArena({0, 0, 0});
    auto* far = Bot<korvane::ArenaMelee>("Arena/MeleeGuy", {0, 0, -3.5f});
    // Raised so that 3.5 m counts as within reach. The distance then decides between the leap and
    // the plain strike.
    far->attackDistance = 4;
    Frames(2);
    ASSERT_EQ(State(far), "AttackingInAir");
    // Taken once the leap has begun, so the distance measured below holds no walking: 0.5 s at 3
    // m/s is 1.5 m.
    const Vector3 from = far->transform()->position();
    Seconds(0.5f);
    EXPECT_NEAR(engine::Distance(far->transform()->position(), from), 1.5f, 0.2f) << "3 m/s forward";
    Seconds(0.6f);
    EXPECT_NE(State(far), "AttackingInAir");
    EXPECT_LT(health->health, 100) << "the leap lands within 2 m";

    // From (1, 0, 1) the player at the origin is 1.41 m away, and a yaw of 225 degrees faces him.
    auto* near = Bot<korvane::ArenaMelee>("Arena/MeleeGuy", {1, 0, 1}, 225);
    near->attackDistance = 4;
    Frames(2);
    EXPECT_EQ(State(near), "MakingSimpleAttack") << "1.4 m away";
}

template <class T>
class LumberjackKinds : public kvtest::ArenaBotTest {
protected:
    // Typed tests receive a type and no value, so the template key is worked out from the type.
    static const char* Key() {
        return std::is_same_v<T, korvane::ArenaLumberjack> ? "Arena/Lumberjack" : "Ambush/Lumberjack";
    }
};
using Lumberjacks = testing::Types<korvane::ArenaLumberjack, korvane::AmbushLumberjack>;
// Runs the tests below once for the arena lumberjack and once for his ambush twin. The base class
// depends on the type parameter, which is why its members are reached through this->.
TYPED_TEST_SUITE(LumberjackKinds, Lumberjacks);

TYPED_TEST(LumberjackKinds, EachQuarterOfHealthLostInACalmSpellStartsTenSecondsOfRage) {
    this->BuildArena({0, 0, 20});
    TypeParam* l = this->template Bot<TypeParam>(this->Key(), {0, 0, -10});
    auto* rec = l->mainDamageRec.TryGet();
    // With 100 as full health, a quarter is 25 points, and the limit of the first calm spell is
    // 100 - 25 = 75.
    rec->defaultHealth = 100;
    rec->health = 100;
    this->Frames(1);
    EXPECT_FALSE(l->rageMode);
    EXPECT_FLOAT_EQ(l->Agent()->speed, l->walkSpeed);
    EXPECT_EQ(l->damage, 20);
    EXPECT_FLOAT_EQ(l->attackDistance, 1.2f);
    rec->health = 75;
    this->Frames(1);
    EXPECT_FALSE(l->rageMode) << "not below 75 yet";
    rec->health = 74;
    this->Frames(1);
    EXPECT_TRUE(l->rageMode);
    EXPECT_FLOAT_EQ(l->Agent()->speed, l->runSpeed);
    EXPECT_EQ(l->damage, 45);
    EXPECT_FLOAT_EQ(l->attackDistance, 5);
    // Health lost during rage starts no further rage. It moves the starting point of the next calm
    // spell: 60 - 25 = 35, so 36 stays calm and 34 brings rage again.
    rec->health = 60;
    // Just past the ten seconds of rage, whose end also takes rageHealth afresh from the current
    // health.
    this->Seconds(10.1f);
    EXPECT_FALSE(l->rageMode);
    EXPECT_FLOAT_EQ(l->rageHealth, 60) << "the new calm spell measures from here";
    rec->health = 36;
    this->Frames(1);
    EXPECT_FALSE(l->rageMode);
    rec->health = 34;
    this->Frames(1);
    EXPECT_TRUE(l->rageMode);
}

TYPED_TEST(LumberjackKinds, ARageStrikeStartsFarButTheNextNeedsCalmReach) {
    this->BuildArena({0, 0, 0});
    TypeParam* l = this->template Bot<TypeParam>(this->Key(), {0, 0, -4.5f});
    this->Frames(1);
    l->SetRageMode();
    // Must follow SetRageMode, because entering rage gives the agent runSpeed and would undo the
    // zero.
    l->Agent()->speed = 0;  // it stays where it stands
    this->Frames(1);
    EXPECT_EQ(this->State(l), "MakingSimpleAttack") << "4.5 m away in rage";
    // The reach falls from 5 m to 1.2 m as soon as the strike starts. At 4.5 m the next strike is
    // therefore out of reach, and the lumberjack goes back to following.
    EXPECT_FLOAT_EQ(l->attackDistance, 1.2f);
    this->Seconds(1.1f);
    EXPECT_FLOAT_EQ(this->health->health, 100) << "too far to land";
    EXPECT_EQ(this->State(l), "Following");
}

TYPED_TEST(LumberjackKinds, AStabFromBehindTurnsItToTheKnifeAndItFightsOn) {
    this->BuildArena({0, 0, 10});
    TypeParam* l = this->template Bot<TypeParam>(this->Key(), {0, 0, -3});
    // BothSides makes it survive a stab from either side, so the stab ends in a turn and not in
    // death.
    l->stabReaction = StabReactions::BothSides;
    this->Frames(1);
    // It has no back animation of its own: a stab from behind plays the front clip, which fits
    // because it turns round to the knife.
    EXPECT_EQ(l->ReturnBackstabAnimation(), l->frontAni);
    const Vector3 knife{0, 0, -5};
    this->Stab(l, false, knife);
    this->Seconds(0.6f);
    // The dot product of two unit vectors is the cosine of the angle between them. 1 means looking
    // straight at the knife, and the tolerance of 0.05 allows about 18 degrees.
    const float facing = engine::Dot(l->transform()->forward(), engine::Normalized(knife - l->transform()->position()));
    EXPECT_NEAR(facing, 1, 0.05f) << "it faces the knife";
    this->Seconds(0.8f);
    EXPECT_FALSE(this->IsDead(l));
    EXPECT_EQ(this->State(l), "Following");
    EXPECT_TRUE(l->Agent()->enabled());
}

TYPED_TEST(LumberjackKinds, AHitOnlyMakesItCry) {
    this->BuildArena({0, 0, 10});
    TypeParam* l = this->template Bot<TypeParam>(this->Key(), {0, 0, -3});
    this->Frames(1);
    this->Shoot(l, 5);
    // The state is read right after the hit, so a hit that broke off the chase would show here.
    EXPECT_EQ(this->State(l), "Following");
}

// The ambush twins die like their arena kinds but pay nothing, even for a limb.
TEST_F(MeleeKinds, AmbushKindsPayNothingAndCountForNoWave) {
    BuildArena({0, 0, 10});
    std::vector<ArenaBot*> bots = {Bot<korvane::AmbushHitGuy>("Ambush/HitGuy", {-3, 0, -3}),
                                   Bot<korvane::AmbushMeleeGuy>("Ambush/MeleeGuy", {0, 0, -3}),
                                   Bot<korvane::AmbushLumberjack>("Ambush/Lumberjack", {3, 0, -3})};
    Frames(1);
    for (ArenaBot* b : bots) {
        // A marker value: a paid death would use the multiplier up, so finding 3 afterwards shows
        // that the paying path did not run.
        b->mult = 3;
        Shoot(b, 1000, "metarig/hips/spine/chest/neck/head");
        // Sent after the head shot, so two ways of dying reach the same bot and neither may bring
        // a payment.
        b->gameObject()->SendMessage(korvane::kBloodyKill);
        EXPECT_TRUE(IsDead(b)) << b->GetType().name();
        EXPECT_FLOAT_EQ(b->mult, 3) << "left for a paid death that never comes";
        EXPECT_EQ(State(b), "Wait");
        EXPECT_FALSE(b->Agent()->enabled());
    }
    EXPECT_TRUE(payments.empty());
    EXPECT_FLOAT_EQ(korvane::Exp::currentExp, 0);
    EXPECT_EQ(korvane::AssaultWaveGenerator::enemiesOnWave, 10);
}

}  // namespace
