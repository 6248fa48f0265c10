// The runner boss along a long corridor: panic, the run to its point, rest
// when it has outrun the player, a hit that makes it run on, the boss bar,
// and its disappearance near the point.
#include "arenabots/tsantsa_runner.h"
#include "engine/math/vector.h"
#include "support/arena_bot_fixture.h"

namespace {

using engine::Vector3;

class RunnerBoss : public kvtest::ArenaBotTest {
protected:
    // A 120 m run along x with the point at its far end.
    korvane::TsantsaRunner* Runner(const Vector3& pointAt = {55, 0, 0}) {
        // The runner starts 5 m ahead of the player, facing along the corridor, whose floor has
        // its top at y = 0. By default the point is 75 m away, so at 2 m/s it takes about 19.5 s
        // of running to come within 36 m, and the tests can finish before it vanishes.
        BuildArena({-25, 0, 0}, [this] { Box("Corridor", {0, -0.5f, 0}, {120, 1, 6}); });
        // The point has to exist before the first frame below, in which the runner looks for it.
        Create("TsantsaPoint")->transform()->SetPosition(pointAt);
        auto* r = Bot<korvane::TsantsaRunner>("Bosses/TsantsaRunner", {-20, 0, 0}, 90);
        r->runSpeed = 2;
        Frames(1);
        return r;
    }
    float PlayerDistance(const korvane::TsantsaRunner* r) {
        return engine::Distance(r->transform()->position(), PlayerAt());
    }
    // Behind means towards negative x, since the runner flees towards positive x.
    void PutPlayer(const korvane::TsantsaRunner* r, float behind) {
        player->transform()->SetPosition(r->transform()->position() - Vector3(behind, 0, 0));
    }
};

TEST_F(RunnerBoss, ItPanicsThenRunsAndRestsOnlyOnceItHasRunSixSecondsAndOutrunThePlayer) {
    korvane::TsantsaRunner* r = Runner();
    EXPECT_EQ(State(r), "PanicState");
    EXPECT_FALSE(r->thisCollider->enabled()) << "the knife never finds it";
    Seconds(2.1f);
    EXPECT_EQ(State(r), "RunningToTheEnd");
    const Vector3 from = r->transform()->position();
    Seconds(3);
    EXPECT_GT(r->transform()->position().x, from.x + 3) << "towards the point";
    PutPlayer(r, 20);
    // The run began at about 2 s, so this check falls at about 5 s of running and the next one
    // past six. With the player 20 m back, time is all that still holds off the rest.
    Seconds(2);
    EXPECT_EQ(State(r), "RunningToTheEnd") << "not six seconds yet";
    Seconds(1.2f);
    EXPECT_EQ(State(r), "TiredUpdate");
    // Between 11 and 12 m a resting runner keeps resting.
    PutPlayer(r, 11.5f);
    Seconds(1);
    EXPECT_EQ(State(r), "TiredUpdate");
    // Below 11 m the rest ends. The gap between the two limits keeps the runner from flickering
    // between resting and running.
    PutPlayer(r, 10.5f);
    Frames(1);
    EXPECT_EQ(State(r), "RunningToTheEnd");
}

TEST_F(RunnerBoss, AHitMakesARestingRunnerRunOnAndShowsOnTheBossBar) {
    korvane::TsantsaRunner* r = Runner();
    Seconds(2.1f);
    PutPlayer(r, 20);
    // Past the six seconds of running, with the player far enough behind, so the hit finds it at
    // rest.
    Seconds(6.5f);
    ASSERT_EQ(State(r), "TiredUpdate");
    Shoot(r, 40);
    EXPECT_EQ(State(r), "RunningToTheEnd");
    Frames(1);
    EXPECT_FLOAT_EQ(gui->bossHealth->fillAmount(), Health(r) / r->mainDamageRec->defaultHealth);
}

TEST_F(RunnerBoss, ItVanishesOnceItRunsWithin36MetresOfThePoint) {
    korvane::TsantsaRunner* r = Runner({10, 0, 0});
    // The reference turns false when the object is destroyed, so it can be tested after the runner
    // is gone.
    engine::Ref<engine::GameObject> go(r->gameObject());
    // The point is 30 m away from the start, already within 36 m, yet nothing happens during the
    // panic. The check takes effect once the run begins at about 2 s.
    Seconds(1.5f);
    EXPECT_TRUE(go) << "panicking 30 m away";
    Seconds(1);
    EXPECT_FALSE(go);
}

TEST_F(RunnerBoss, KilledByGunfireItPaysNothingAndTheBarKeepsItsLastHealth) {
    korvane::TsantsaRunner* r = Runner();
    Seconds(2.5f);
    Shoot(r, 100);
    // The bar is brought up to date in a frame, so one must pass before its value is read.
    Frames(1);
    const float shown = gui->bossHealth->fillAmount();
    Shoot(r, 10000);
    Frames(2);
    EXPECT_TRUE(IsDead(r));
    EXPECT_TRUE(payments.empty());
    // The fatal hit does not reach the bar: it stands at the value from the first hit and does not
    // drop to zero.
    EXPECT_FLOAT_EQ(gui->bossHealth->fillAmount(), shown);
}

TEST_F(RunnerBoss, WithoutItsPointItWarnsAndStandsAfterThePanic) {
    BuildArena({-25, 0, 0});
    auto* r = Bot<korvane::TsantsaRunner>("Bosses/TsantsaRunner", {-20, 0, 0}, 90);
    Frames(1);
    EXPECT_TRUE(log.Contains("finds no TsantsaPoint")) << log.Dump();
    const Vector3 at = r->transform()->position();
    // Longer than the panic, so it is in its running state with nowhere to go and must stand
    // without errors.
    Seconds(3);
    EXPECT_EQ(State(r), "RunningToTheEnd");
    EXPECT_LT(engine::Distance(r->transform()->position(), at), 0.1f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
