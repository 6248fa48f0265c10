// Arena bots in a small walled arena, through the frame loop: a melee bot
// runs at the player and hits him, flinches when shot, dies paying cash and
// experience (its ambush twin pays nothing), and comes back stronger with the
// wave's multipliers; a grenadier stops, aims and throws at the player.
#include "arenabots/ambush_melee_guy.h"
#include "arenabots/arena_melee.h"
#include "arenabots/arena_tommy.h"
#include "engine/math/vector.h"
#include "engine/scene/field_codec.h"
#include "player/zil_grenade.h"
#include "support/arena_bot_fixture.h"

namespace {

using engine::Vector3;

// On the player: the damage each blow carried, before the player's own scaling.
class BlowProbe : public engine::Component {
    KV_COMPONENT(BlowProbe, engine::Component)
public:
    std::vector<float> blows;
    void GetDamage(const korvane::DamageParams& d) { blows.push_back(d.damage); }
};

KV_REGISTER(BlowProbe) { t.Method(korvane::kGetDamage, &BlowProbe::GetDamage); }

class ArenaBotsScenario : public kvtest::ArenaBotTest {
protected:
    void SetUp() override {
        ArenaBotTest::SetUp();
        BuildArena({0, 0, 8}, [this] {
            Wall({0, 1.5f, -15}, {30, 3, 0.4f});
            Wall({0, 1.5f, 15}, {30, 3, 0.4f});
            Wall({-15, 1.5f, 0}, {0.4f, 3, 30});
            Wall({15, 1.5f, 0}, {0.4f, 3, 30});
        });
    }
    int Grenades() const {
        return static_cast<int>(engine::CurrentScene().FindObjectsOfType<korvane::ZilGrenade>().size());
    }
};

TEST_F(ArenaBotsScenario, AMeleeBotChasesHitsFlinchesDiesPaysAndComesBackStronger) {
    auto* blows = player->AddComponent<BlowProbe>();
    auto* bot = Bot<korvane::ArenaMelee>("Arena/MeleeGuy", {0, 0, -10});
    const float startCash = korvane::Exp::cache;
    Frames(1);
    const Vector3 start = bot->transform()->position();
    Seconds(1);
    EXPECT_LT(engine::Distance(bot->transform()->position(), PlayerAt()), engine::Distance(start, PlayerAt()) - 2)
        << "it runs at the player";

    // It reaches him and hits him.
    for (float t = 0; t < 8 && health->health >= 100; t += 0.1f) Seconds(0.1f);
    EXPECT_LT(health->health, 100) << State(bot) << log.Dump();
    EXPECT_EQ(blows->blows, std::vector<float>{12});

    // A shot makes it flinch: it stands still for a moment.
    Shoot(bot, 10);
    EXPECT_EQ(State(bot), "GettingHit");
    const Vector3 hitAt = bot->transform()->position();
    Seconds(0.3f);
    EXPECT_LT(engine::Distance(bot->transform()->position(), hitAt), 0.05f);

    // Killed, it pays its price into the arena's cash and experience.
    Shoot(bot, 1000, "metarig/hips/spine/chest/neck/head");
    EXPECT_TRUE(IsDead(bot));
    EXPECT_FLOAT_EQ(korvane::Exp::cache, startCash + bot->cacheCost);
    EXPECT_FLOAT_EQ(korvane::Exp::currentExp, bot->expCost);
    EXPECT_EQ(korvane::AssaultWaveGenerator::enemiesOnWave, 9);
    const float hurt = health->health;
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(health->health, hurt) << "the dead do not strike";

    // The wave brings it back at a spawner with its multipliers.
    bot->transform()->SetPosition({10, 0, -10});
    bot->gameObject()->SendMessage(korvane::kMainRevive);
    bot->gameObject()->SendMessage(korvane::kApplyMultiplyers, engine::Vector2(1.5f, 2));
    EXPECT_FLOAT_EQ(Health(bot), 150);
    EXPECT_EQ(bot->damage, 2 * bot->defaultDamage);
    const float before = health->health;
    for (float t = 0; t < 10 && health->health >= before; t += 0.1f) Seconds(0.1f);
    EXPECT_LT(health->health, before);
    EXPECT_EQ(blows->blows.back(), 24) << "a blow at double damage";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(ArenaBotsScenario, AnAmbushBotDiesForNothing) {
    auto* bot = Bot<korvane::AmbushMeleeGuy>("Ambush/MeleeGuy", {0, 0, -10});
    const float startCash = korvane::Exp::cache;
    Seconds(0.5f);
    Shoot(bot, 1000, "metarig/hips/spine/chest/neck/head");
    Seconds(0.5f);
    EXPECT_TRUE(IsDead(bot));
    EXPECT_FLOAT_EQ(korvane::Exp::cache, startCash);
    EXPECT_FLOAT_EQ(korvane::Exp::currentExp, 0);
    EXPECT_TRUE(payments.empty());
    EXPECT_EQ(korvane::AssaultWaveGenerator::enemiesOnWave, 10);
}

TEST_F(ArenaBotsScenario, AGrenadierStopsAimsAndThrowsAtThePlayer) {
    health->health = 100000;
    auto* bot = Bot<korvane::ArenaTommy>("Arena/Tommy", {0, 0, -10});
    ASSERT_TRUE(RunUntil(bot, "AimingProcess", 5)) << State(bot);
    EXPECT_EQ(Grenades(), 0);
    ASSERT_TRUE(RunUntil(bot, "InAiming", 2));
    Frames(1);
    EXPECT_EQ(Grenades(), 1) << "the first throw as soon as it has aimed";
    const float before = health->health;
    Seconds(2);
    EXPECT_LT(health->health, before) << "the grenade went off by the player";
    EXPECT_GE(Grenades(), 1);
}

}  // namespace
