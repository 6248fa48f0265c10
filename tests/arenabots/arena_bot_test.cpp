// The arena bot base on the plainest kind: chase and retarget, the strike's
// reach, flinch, the knife, the kill's payment and the wave count, revival
// and the wave's multipliers.
#include <cmath>

#include "arenabots/slave.h"
#include "engine/math/vector.h"
#include "support/arena_bot_fixture.h"

namespace {

using engine::Vector3;
using korvane::ArenaBot;
using korvane::StabReactions;

// Drives bots through simulated time and judges them by their state name, target, collider, agent,
// health and payments. A test builds the arena, creates a bot, lets a frame pass so that it
// starts, and then shoots, stabs or messages it. The stab and price suites derive from this class
// to reuse its Slave helper and run one body over a table of cases. Where a duration matters, the
// state is often sampled on both sides of the expected moment, so changing a clip's length or a
// wait shifts what the samples mean.
class ArenaBotBase : public kvtest::ArenaBotTest {
protected:
    // A slave standing 6 m in front of the player (facing him), started.
    ArenaBot* Slave(const Vector3& at = {0, 0, -6}) {
        ArenaBot* b = Bot<korvane::Slave>("Arena/Slave", at);
        Frames(1);
        return b;
    }
};

TEST_F(ArenaBotBase, ChasesThePlayerAndStrikesWhenHeIsInReach) {
    BuildArena({0, 0, 0});
    ArenaBot* b = Slave();
    EXPECT_EQ(State(b), "Following");
    EXPECT_EQ(b->targetObject.TryGet(), player->transform());
    ASSERT_TRUE(RunUntil(b, "MakingSimpleAttack", 5)) << State(b) << log.Dump();
    EXPECT_LT(engine::Distance(b->transform()->position(), PlayerAt()), b->attackDistance);
    // The hit lands half-way through the first attack clip.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(health->health, 100);
    // Together with the wait above this makes 0.5 s: no damage at 0.3 s and some by now, so the
    // blow falls between the two.
    Seconds(0.2f);
    EXPECT_LT(health->health, 100);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(ArenaBotBase, AStrikeStartedBeyondTwoMetresNeverLands) {
    BuildArena({0, 0, 0});
    ArenaBot* b = Bot<korvane::Slave>("Arena/Slave", {0, 0, -2.6f});
    // Set before the first frame. At 3 it covers the 2.6 m gap, so the strike does start; the miss
    // shows that the landing has a reach of its own, which attackDistance does not widen.
    b->attackDistance = 3;
    Frames(2);
    ASSERT_EQ(State(b), "MakingSimpleAttack");
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(health->health, 100) << "at 2.6 m the hit misses";
}

TEST_F(ArenaBotBase, ANearerVisibleAllyBecomesTheTargetAndThePlayerAgainOnceItIsGone) {
    BuildArena({0, 0, 0});
    ArenaBot* b = Slave({0, 0, -8});
    // About 3.2 m from the bot, against 8 m to the player, so the ally is clearly the nearer
    // target.
    auto* ally = Ally({1, 0, -5});
    Frames(1);
    EXPECT_EQ(b->targetObject.TryGet(), ally->transform());
    ally->SetActive(false);
    Frames(1);
    EXPECT_EQ(b->targetObject.TryGet(), player->transform());
}

TEST_F(ArenaBotBase, AHiddenPlayerIsChasedButNeverStruck) {
    BuildArena({0, 0, 0});
    // Losing the tag is what hides the player here: he remains the chase's goal, but being close
    // to him no longer starts a strike.
    player->SetTag("Untagged");
    ArenaBot* b = Slave({0, 0, -3});
    Seconds(3);
    EXPECT_EQ(State(b), "Following");
    EXPECT_LT(engine::Distance(b->transform()->position(), PlayerAt()), 1.5f) << "it runs to him";
    EXPECT_FLOAT_EQ(health->health, 100);
}

TEST_F(ArenaBotBase, AHitMakesItFlinchForTheFirstHitClipThenChaseAgain) {
    BuildArena({0, 0, 0});
    ArenaBot* b = Slave({0, 0, -8});
    Shoot(b, 10);
    EXPECT_EQ(State(b), "GettingHit");
    EXPECT_TRUE(b->Agent()->isStopped);
    // Still flinching at 0.45 s and chasing by 0.55 s, which brackets the end of the clip.
    Seconds(0.45f);
    EXPECT_EQ(State(b), "GettingHit");
    Seconds(0.1f);
    EXPECT_EQ(State(b), "Following");
    EXPECT_FALSE(b->Agent()->isStopped);
}

// Which stabs kill, and where the slide ends: 1 m from the knife, facing it
// for a front stab and with the back to it for a back stab.
struct StabCase {
    StabReactions reaction;
    bool front;
    bool dies;
};

class ArenaBotStab : public ArenaBotBase, public testing::WithParamInterface<StabCase> {};

TEST_P(ArenaBotStab, TheStabReactionDecidesWhichStabsKill) {
    const StabCase& c = GetParam();
    BuildArena({0, 0, 10});
    ArenaBot* b = Slave({0, 0, -3});
    b->stabReaction = c.reaction;
    const Vector3 knife{0, 0, 0};
    Stab(b, c.front, knife);
    EXPECT_EQ(State(b), "Wait");
    EXPECT_FALSE(b->thisCollider->enabled());
    // By now the slide has carried the bot from 3 m to about 1 m from the knife, while the stab's
    // outcome is still pending.
    Seconds(0.6f);
    // The last frame short of 0.5 s leaves it a few centimetres short: no snap.
    EXPECT_NEAR(engine::Distance(b->transform()->position(), knife), 1, 0.1f) << "the slide ends 1 m away";
    const float facing = engine::Dot(b->transform()->forward(), engine::Normalized(knife - b->transform()->position()));
    EXPECT_NEAR(facing, c.front ? 1 : -1, 0.05f);
    // 0.6 + 0.8 = 1.4 s since the stab, just beyond 0.9 x 1.5 = 1.35 s, when the outcome is
    // settled. A shorter wait would read the state too early.
    Seconds(0.8f);  // past 0.9 x the 1.5 s clip
    EXPECT_EQ(IsDead(b), c.dies);
    EXPECT_TRUE(b->thisCollider->enabled());
    // A bot that survives must get back what the stab took from it, or it would stand still after
    // a refused stab.
    if (!c.dies) {
        EXPECT_EQ(State(b), "Following");
        EXPECT_TRUE(b->Agent()->enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reactions, ArenaBotStab,
    testing::Values(StabCase{StabReactions::BothSides, true, true}, StabCase{StabReactions::BothSides, false, true},
                    StabCase{StabReactions::FrontOnly, true, true}, StabCase{StabReactions::FrontOnly, false, false},
                    StabCase{StabReactions::BackOnly, true, false}, StabCase{StabReactions::BackOnly, false, true},
                    StabCase{StabReactions::Ignore, true, false}, StabCase{StabReactions::Ignore, false, false}));

TEST_F(ArenaBotBase, AHitDuringAStabLeavesTheAgentOffButTheStabStillDecides) {
    BuildArena({0, 0, 10});
    ArenaBot* b = Slave({0, 0, -3});
    Stab(b, true, {0, 0, 0});
    Seconds(0.2f);
    // One point of damage interrupts the stab's state without killing, so the death checked at the
    // end can come only from the stab.
    Shoot(b, 1);
    EXPECT_EQ(State(b), "GettingHit");
    Seconds(0.6f);
    EXPECT_EQ(State(b), "Following");
    EXPECT_FALSE(b->Agent()->enabled()) << "the flinch resumes only an enabled agent";
    // 0.2 + 0.6 + 0.6 = 1.4 s since the stab, past the 1.35 s at which it decides.
    Seconds(0.6f);
    EXPECT_TRUE(IsDead(b));
}

// The kill's price: experience rounded half to even, credits unrounded until
// the arena scales them (a cash multiplier of 2 here), and `mult` paid once.
struct PriceCase {
    float expCost;
    float mult;
    int cacheCost;
    float exp;
    const char* cash;
};

class ArenaBotPrice : public ArenaBotBase, public testing::WithParamInterface<PriceCase> {};

TEST_P(ArenaBotPrice, AKillPaysExperienceAndCashAndCountsOffTheWave) {
    const PriceCase& c = GetParam();
    BuildArena({0, 0, 10});
    korvane::Exp::cacheM = 2;
    ArenaBot* b = Slave({0, 0, -3});
    // The prices are changed after the bot has started, so the kill has to read them when it
    // happens.
    b->expCost = c.expCost;
    b->mult = c.mult;
    b->cacheCost = c.cacheCost;
    Shoot(b, 1000);
    EXPECT_TRUE(IsDead(b));
    EXPECT_FLOAT_EQ(korvane::Exp::currentExp, c.exp);
    EXPECT_EQ(payments, std::vector<std::string>{c.cash});
    EXPECT_EQ(korvane::AssaultWaveGenerator::enemiesOnWave, 9);
    EXPECT_FLOAT_EQ(b->mult, 1) << "a designer's multiplier pays once";
}

// 12.5 gives 12 and 13.5 gives 14, each going to the even neighbour. For the cash, 5 x 1.5 = 7.5,
// doubled by the arena to 15; rounding before the doubling would give 14 or 16.
INSTANTIATE_TEST_SUITE_P(Prices, ArenaBotPrice,
                         testing::Values(PriceCase{12.5f, 1, 5, 12, "+10$"}, PriceCase{13.5f, 1, 5, 14, "+10$"},
                                         // 7.5 credits reach the arena unrounded
                                         PriceCase{10, 1.5f, 5, 15, "+15$"}, PriceCase{10, 2, 5, 20, "+20$"}));

TEST_F(ArenaBotBase, ASecondKillPaysNothingAndATornLimbPaysTwiceOnTop) {
    BuildArena({0, 0, 10});
    ArenaBot* b = Slave({0, 0, -3});
    Shoot(b, 1000);
    // A kill message to a bot already dead must neither add a payment nor take another enemy off
    // the wave.
    b->gameObject()->SendMessage(korvane::kKillMain);
    EXPECT_EQ(payments.size(), 1u);
    EXPECT_EQ(korvane::AssaultWaveGenerator::enemiesOnWave, 9);
    // A limb torn off the corpse pays twice the kill's price again.
    b->gameObject()->SendMessage(korvane::kBloodyKill);
    EXPECT_EQ(payments.back(), "+10$");
    // 10 for the kill and 2 x 10 for the limb.
    EXPECT_FLOAT_EQ(korvane::Exp::currentExp, 30);
}

TEST_F(ArenaBotBase, RevivedItChasesAgainWithTheWavesMultipliers) {
    BuildArena({0, 0, 10});
    ArenaBot* b = Slave({0, 0, -3});
    b->defaultDamage = 5;
    Shoot(b, 1000);
    Seconds(2.5f);
    EXPECT_FALSE(b->Agent()->enabled());
    b->gameObject()->SendMessage(korvane::kMainRevive);
    // The first component scales health and the second damage: 5 x 2 = 10.
    b->gameObject()->SendMessage(korvane::kApplyMultiplyers, engine::Vector2(1.5f, 2));
    EXPECT_FALSE(IsDead(b));
    EXPECT_FLOAT_EQ(Health(b), 1.5f * b->mainDamageRec->defaultHealth);
    EXPECT_EQ(b->damage, 10);
    EXPECT_EQ(State(b), "Following");
    EXPECT_TRUE(b->Agent()->enabled());
    // Multipliers apply to defaultDamage, not to the current damage: 5 x 1.5 = 7.5, cut to 7.
    // Building on the earlier 10 would give 15.
    b->ApplyMultiplyers({1, 1.5f});
    EXPECT_EQ(b->damage, 7) << "truncated";
}

TEST_F(ArenaBotBase, ABotShotDeadMidStabComesBackWithItsCollider) {
    BuildArena({0, 0, 10});
    ArenaBot* b = Slave({0, 0, -3});
    Stab(b, true, {0, 0, 0});
    // The shot comes while the stab still holds the collider off, so the revival has to leave it
    // enabled even though the stab was cut short by death.
    Shoot(b, 1000);
    Seconds(2);
    ASSERT_TRUE(IsDead(b));
    b->gameObject()->SendMessage(korvane::kMainRevive);
    EXPECT_TRUE(b->thisCollider->enabled()) << "the knife and the allies can find it again";
}

TEST_F(ArenaBotBase, StepsAreHeardOnlyFromBehindAWall) {
    BuildArena({0, 0, 10}, [this] { Wall({0, 1.5f, 0}, {4, 3, 0.4f}); });
    ArenaBot* b = Slave({0, 0, -4});
    auto* voice = b->soundManager.TryGet();
    Seconds(0.3f);
    EXPECT_TRUE(voice->autoplaySteps) << "moving, and the wall between them";
    // From here the straight line to the player at z = 10 runs from z = 6 upwards and never
    // crosses the wall at z = 0.
    b->transform()->SetPosition({6, 0, 6});
    Frames(1);
    EXPECT_FALSE(voice->autoplaySteps);
}

}  // namespace

namespace {

using korvane::ArenaBot;

// Tests on this fixture create their bot directly instead of through a helper that runs a frame,
// so clips and corrections can be changed before the bot starts.
class ArenaBotData : public kvtest::ArenaBotTest {};

TEST_F(ArenaBotData, WithoutHitOrAttackClipsItFlinchesForNoTimeAndChasesWithoutStriking) {
    BuildArena({0, 0, 0});
    ArenaBot* b = Bot<korvane::Slave>("Arena/Slave", {0, 0, -1});
    // Both lists are emptied before the first frame. The bot stands 1 m from the player, so
    // distance is not what keeps it from striking.
    b->getHitAnimations.clear();
    b->attackAnimations.clear();
    Frames(1);
    Shoot(b, 1);
    Seconds(1);
    EXPECT_EQ(State(b), "Following");
    EXPECT_FLOAT_EQ(health->health, 100);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no attack clips: it chases without striking"));
}

TEST_F(ArenaBotData, ATargetThatVanishesMidStrikeIsNoFault) {
    BuildArena({0, 0, 20});
    ArenaBot* b = Bot<korvane::Slave>("Arena/Slave", {0, 0, 0});
    auto* ally = Ally({0, 0, 0.8f});
    Frames(2);
    ASSERT_EQ(b->targetObject.TryGet(), ally->transform());
    ASSERT_EQ(State(b), "MakingSimpleAttack");
    // The target goes while the strike against it is under way. The bot must finish without
    // logging an error and then pick the player, 20 m off.
    engine::Destroy(ally);
    Seconds(1);
    EXPECT_EQ(State(b), "Following");
    EXPECT_EQ(b->targetObject.TryGet(), player->transform());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

}  // namespace

namespace {

// The run clip follows `animationSpeedcorrection`, the walk clip
// `runAnimationSpeedcorrection`, as the templates name them.
TEST_F(ArenaBotData, RunningAndWalkingPlayTheirClipsAtTheirOwnCorrections) {
    // The player is 30 m from the bot, far enough for it to be still running when the speeds are
    // read.
    BuildArena({0, 0, 20});
    ArenaBot* b = Bot<korvane::Slave>("Arena/Slave", {0, 0, -10});
    b->animationSpeedcorrection = 2;
    b->runAnimationSpeedcorrection = 3;
    Seconds(1);
    engine::Animation* anim = b->thisAnimation.TryGet();
    const engine::Name run(b->runAnimation->name()), walk(b->walkAnimation->name());
    const float s = engine::Magnitude(b->Agent()->velocity());
    ASSERT_GT(s, b->walkSpeed + 0.1f);
    // At full runSpeed this comes to 1 x 2 = 2; a slower agent plays the clip proportionally
    // slower.
    EXPECT_NEAR(anim->State(run).speed(), s / b->runSpeed * 2, 0.01f);
    EXPECT_NEAR(anim->State(walk).weight(), 0, 0.01f);
    EXPECT_TRUE(b->soundManager->autoplaySteps == false) << "no wall: the player hears no steps";

    // Lowering both speeds to 1 brings the velocity under walkSpeed + 0.1, where the walk clip
    // takes over. The second that follows lets the weights finish blending.
    b->runSpeed = 1;
    b->Agent()->speed = 1;
    Seconds(1);
    const float w = engine::Magnitude(b->Agent()->velocity());
    ASSERT_LE(w, b->walkSpeed + 0.1f);
    // Rules out a bot that has stopped, whose zero velocity would also satisfy the upper bound.
    ASSERT_GT(w, 0.1f);
    // The walk clip has an extra factor of 1.5: at exactly walkSpeed it plays at 3 x 1.5 = 4.5.
    EXPECT_NEAR(anim->State(walk).speed(), 3 * (w / b->walkSpeed * 1.5f), 0.01f);
    EXPECT_NEAR(anim->State(walk).weight(), 1, 0.01f);
    EXPECT_NEAR(anim->State(run).weight(), 0, 0.01f);
}

}  // namespace
