// The support bots from their templates in a small yard: following the
// player, fighting "Gangster" bodies, their lives in arena mode and the
// turret mode.
#include <string>

#include "arena/arena_status.h"
#include "arena/support_bot.h"
#include "arena/support_messages.h"
#include "arena/support_storm.h"
#include "enemies/main_damage_reciever.h"
#include "engine/math/vector.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_data.h"
#include "support/soldier_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using korvane::ArenaStatus;
using korvane::MainDamageReciever;
using korvane::SupportBot;

// Spawns bots and target bodies from their templates and steps the game until a bot reaches a
// named state. The tests watch the bot through the name of its current action.
class SupportBotTest : public kvtest::SoldierSceneTest {
protected:
    void SetUp() override {
        SoldierSceneTest::SetUp();
        // The flag is static and decides whether a fallen bot may stand up, so it is cleared on
        // both sides of a test; one that stops in the middle of a wave would otherwise pass it on
        // to the next.
        ArenaStatus::waveInProgress = false;
        BuildSoldierLevel({0, 0, 0});
        BuildMesh();
    }
    void TearDown() override {
        ArenaStatus::waveInProgress = false;
        SoldierSceneTest::TearDown();
    }
    // Reports a missing template with EXPECT, since ASSERT cannot leave a function that returns a
    // value. Callers therefore check the result for null before using it. The frame in between
    // lets the new bot start.
    SupportBot* Bot(const char* kind, const Vector3& at) {
        const auto* t = engine::Resources::Load<engine::Template>(std::string("Prefabs/Support/") + kind);
        EXPECT_NE(t, nullptr) << log.Dump();
        GameObject* go = engine::Instantiate(t, at, engine::kIdentity);
        Frames(1);
        return go ? go->GetComponent<SupportBot>() : nullptr;
    }
    // A body that only stands and takes hits.
    MainDamageReciever* Dummy(const std::string& tag, const Vector3& at) {
        const auto* t = engine::Resources::Load<engine::Template>("Prefabs/Enemies/HumanBody");
        GameObject* go = engine::Instantiate(t, at, engine::Euler(0, 180, 0));
        // Tagged before the first frame runs, so the body is not seen in play under its template's
        // tag.
        go->SetTag(tag);
        Frames(1);
        return go->GetComponent<MainDamageReciever>();
    }
    static std::string State(const SupportBot* b) { return b->currentAction.stateName(); }
    // Checks the state before each step, so it returns at once if the bot is already there. Each
    // frame counts as 1/60 s: a limit of 5 allows about 300 frames. The result says whether the
    // state was reached, not how long it took.
    bool RunUntil(const SupportBot* b, const std::string& state, float limit) {
        for (float t = 0; t < limit && State(b) != state; t += 1.0f / 60) Frames(1);
        return State(b) == state;
    }
    void Kill(SupportBot* b) { b->GetComponent<MainDamageReciever>()->Hurt(1000); }
};

// The two distances differ on purpose of steadiness: following begins beyond 5.5 and ends below 5,
// so a bot near the limit does not flip between the states. At 5.4 it stays idle, at 5.6 it sets
// off.
TEST_F(SupportBotTest, StaysWithinFiveAndAHalfMetresAndFollowsUntilNearerThanFive) {
    struct Case {
        float playerZ;
        const char* state;
    } cases[] = {{5.4f, "Idling"}, {5.6f, "FollowingPlayer"}};
    for (const Case& c : cases) {
        SupportBot* bot = Bot("SupportStorm", {0, 0, 0});
        ASSERT_NE(bot, nullptr);
        player->transform()->SetPosition({0, 0, c.playerZ});
        Frames(2);
        EXPECT_EQ(State(bot), c.state) << c.playerZ;
        if (std::string(c.state) == "FollowingPlayer") {
            EXPECT_TRUE(RunUntil(bot, "Idling", 5)) << State(bot);
            EXPECT_LT(engine::Distance(bot->transform()->position(), player->transform()->position()), 5.0f);
        }
        // Both cases share the scene, so the bot is removed and the player put back before the
        // next one.
        engine::Destroy(bot->gameObject());
        player->transform()->SetPosition({0, 0, 0});
        Frames(1);
    }
}

// The rifle bot aims, fires its thirty rounds into the thug and reloads; the
// "Swat" body beside it is never a target.
TEST_F(SupportBotTest, FightsAGangsterInViewAndReloadsAfterItsMagazine) {
    // The ally stands nearer to the bot than the thug, about 4.5 against 6.3, so a choice by
    // distance alone would pick the wrong body.
    MainDamageReciever* ally = Dummy("Swat", {-2, 0, 6});
    MainDamageReciever* thug = Dummy("Gangster", {2, 0, 8});
    thug->defaultHealth = thug->health = 100000;  // stands through the whole magazine
    SupportBot* bot = Bot("SupportStorm", {0, 0, 2});
    ASSERT_NE(bot, nullptr);
    ASSERT_TRUE(RunUntil(bot, "AimingProcess", 1)) << State(bot);
    EXPECT_EQ(bot->targetObject.get(), thug->transform());
    ASSERT_TRUE(RunUntil(bot, "Reloading", 20)) << State(bot);
    // The count is already full when the Reloading state is first seen, so bulletsLeft cannot be
    // used to tell whether the bot is still reloading.
    EXPECT_EQ(bot->bulletsLeft, korvane::SupportStorm::kMagazine);
    EXPECT_LT(thug->health, 100000.0f);
    EXPECT_EQ(ally->health, ally->defaultHealth);
    // The thug is still alive, so the bot goes back to aiming at the end of the reload and not to
    // idling.
    EXPECT_TRUE(RunUntil(bot, "AimingProcess", 5)) << State(bot);
}

TEST_F(SupportBotTest, EveryKindLoadsCleanlyWithItsMagazineAndRays) {
    struct Case {
        const char* kind;
        int magazine;
        std::size_t rays;
    } cases[] = {{"SupportHeavy", 8, 7}, {"SupportSpecial", 12, 1}, {"SupportStorm", 30, 1}};
    for (const Case& c : cases) {
        SupportBot* bot = Bot(c.kind, {0, 0, 0});
        ASSERT_NE(bot, nullptr) << c.kind;
        // The same tag as the ally body in the fight test, which keeps the bots from being targets
        // for one another.
        EXPECT_EQ(bot->gameObject()->tag(), "Swat") << c.kind;
        EXPECT_EQ(bot->bulletsLeft, c.magazine) << c.kind;
        EXPECT_EQ(bot->directions.size(), c.rays) << c.kind;
        EXPECT_TRUE(bot->muzzleRenderer && bot->flash && bot->spine) << c.kind;
        EXPECT_EQ(bot->ReturnBackstabAnimation(), bot->playerStabAnimation) << c.kind;
        engine::Destroy(bot->gameObject());
    }
    // Read after the loop, so a warning from any of the three kinds fails the test.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Support")) << log.Dump();
}

// Three knock-downs, each standing up only once the wave is over, with full
// health; the fourth time it ragdolls and is gone 5 s later.
TEST_F(SupportBotTest, InArenaModeItStandsUpAfterEachWaveUntilItsLivesAreSpent) {
    SupportBot* bot = Bot("SupportSpecial", {0, 0, 2});
    ASSERT_NE(bot, nullptr);
    // Arena mode is switched on by message after spawning. Without it the bot has no further
    // lives, as the test of the bought bot shows.
    bot->gameObject()->SendMessage(korvane::kTurnArenaMode);
    auto* health = bot->GetComponent<MainDamageReciever>();
    ASSERT_TRUE(health->arenaMode);
    // The expected livesCount after the three rounds is 2, 1 and 0; a knock-down takes one life.
    for (int life = 3; life > 0; --life) {
        ArenaStatus::waveInProgress = true;
        Kill(bot);
        // No frame has run since Kill: the hit changes the state within the call itself.
        EXPECT_EQ(State(bot), "FallingDown");
        EXPECT_EQ(bot->gameObject()->layer(), 12) << "hidden from enemies while down";
        ASSERT_TRUE(RunUntil(bot, "StayDown", 3));
        // A blast that still reaches it starts the fall over and costs no life.
        health->Hurt(10);
        EXPECT_EQ(State(bot), "FallingDown");
        // Longer than the 3 s allowed for standing up below, so the bot is held down by the wave
        // and not merely slow.
        Seconds(5);
        EXPECT_EQ(State(bot), "StayDown") << "no standing up during a wave";
        ArenaStatus::waveInProgress = false;
        ASSERT_TRUE(RunUntil(bot, "Idling", 3)) << State(bot);
        EXPECT_EQ(bot->livesCount, life - 1);
        EXPECT_EQ(health->health, health->defaultHealth);
        EXPECT_EQ(bot->gameObject()->layer(), 13);
    }
    // A Ref turns false once its object is destroyed, while the raw bot and health pointers must
    // not be touched after the wait.
    engine::Ref<GameObject> go = bot->gameObject();
    Kill(bot);
    EXPECT_TRUE(health->dead);
    EXPECT_EQ(State(bot), "Wait");
    Seconds(5.1f);
    EXPECT_FALSE(go) << "destroyed 5 s after its last death";
}

TEST_F(SupportBotTest, ABoughtBotDiesTheFirstTime) {
    SupportBot* bot = Bot("SupportStorm", {0, 0, 2});
    ASSERT_NE(bot, nullptr);
    Kill(bot);
    EXPECT_TRUE(bot->GetComponent<MainDamageReciever>()->dead);
    EXPECT_EQ(State(bot), "Wait");
}

TEST_F(SupportBotTest, InTurretModeItHoldsItsPlace) {
    SupportBot* bot = Bot("SupportStorm", {0, 0, 2});
    ASSERT_NE(bot, nullptr);
    bot->gameObject()->SendMessage(korvane::kTurretMode);
    EXPECT_EQ(State(bot), "StayAndShoot");
    const Vector3 stand = bot->transform()->position();
    // 13 away from the bot, far beyond the 5.5 at which it would otherwise follow.
    player->transform()->SetPosition({0, 0, 15});
    Seconds(2);
    EXPECT_EQ(State(bot), "StayAndShoot");
    EXPECT_LT(engine::Distance(bot->transform()->position(), stand), 0.05f);
}

}  // namespace
