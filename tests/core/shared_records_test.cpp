/*
 * Checks small helpers shared by the game code: a timer that reads the engine clock, two records
 * that refer to a transform, and functions that return changed copies of lists, vectors, colours
 * and rotations. The timer tests move simulated time with Seconds and Frames. The list and value
 * tests need no passing time and compare results directly.
 */
#include <fstream>

#include "core/damage_params.h"
#include "core/level_utils.h"
#include "core/timer.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using korvane::LevelUtils;
using korvane::Timer;
using korvane::TransformList;

class SharedRecordsTest : public kvtest::EngineTest {};

TEST_F(SharedRecordsTest, NeverResetTimerCountsFromProgramStartAcrossSceneLoads) {
    Seconds(300.0f);
    // A scene loaded after five minutes: its fresh timers still see the whole run.
    auto dir = kvtest::MakeTempDir("timer");
    std::ofstream(dir / "Empty.scene.json") << R"({"objects": []})";
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "Empty.scene.json"));
    Timer timer;
    // The timer was made only now but was never reset, so its start is still zero and it reads the
    // full 300 s.
    EXPECT_NEAR(timer.Seconds(), 300.0f, 0.02f);
    // Seconds also stores its result in the seconds field.
    EXPECT_EQ(timer.seconds, timer.Seconds());
}

TEST_F(SharedRecordsTest, SecondsIsConstantWithinAFrameAndFollowsTheTimeScale) {
    Timer timer;
    timer.Reset();
    EXPECT_EQ(timer.Seconds(), 0.0f);
    Frames(60);
    float a = timer.Seconds();
    EXPECT_EQ(a, timer.Seconds());
    EXPECT_NEAR(a, 1.0f, 1e-3f);
    Time::SetTimeScale(0.01f);
    Frames(60);
    // Sixty frames are one second of real steps, which a scale of 0.01 turns into 0.01 s on the
    // timer.
    EXPECT_NEAR(timer.Seconds() - a, 0.01f, 1e-4f);
    timer.Reset();
    EXPECT_EQ(timer.time, 0.0f);
    EXPECT_EQ(timer.Seconds(), 0.0f);
}

TEST_F(SharedRecordsTest, RecordsKeepTheirFieldsAndReadNoneAfterTheSourceDies) {
    GameObject* gun = Create("Gun");
    korvane::DamageParams hit(gun->transform(), {1, 2, 3}, 4.0f, 25.0f);
    korvane::SoundParemeters noise(gun->transform(), 2.0f);
    EXPECT_EQ(hit.shootSource.get(), gun->transform());
    EXPECT_EQ(hit.hitPoint, Vector3(1, 2, 3));
    EXPECT_EQ(hit.pushForce, 4.0f);
    EXPECT_EQ(hit.damage, 25.0f);
    EXPECT_EQ(noise.panicForce, 2.0f);
    Destroy(gun);
    // Destruction takes effect with the next frame; after that the records' references read as
    // empty instead of dangling.
    Frames(1);
    EXPECT_FALSE(hit.shootSource);
    EXPECT_FALSE(noise.source);
}

TEST_F(SharedRecordsTest, BuiltInLists) {
    Transform* a = Create("a")->transform();
    Transform* b = Create("b")->transform();
    Transform* c = Create("c")->transform();
    Transform* d = Create("d")->transform();
    // Joins the object names in list order, so a whole list can be compared with a short string.
    // An empty reference shows as "-".
    auto names = [](const TransformList& list) {
        std::string s;
        for (const auto& t : list) s += t ? t->gameObject()->name() : "-";
        return s;
    };
    EXPECT_EQ(names(LevelUtils::AddToBuiltIn(Ref<Transform>(a), TransformList{})), "a");
    EXPECT_EQ(names(LevelUtils::AddToBuiltIn(Ref<Transform>(c), TransformList{a, b})), "abc");
    EXPECT_EQ(names(LevelUtils::RemoveFromBuiltIn(0, TransformList{a, b})), "b");
    // An index past the end returns the list unchanged and logs the one error counted below.
    EXPECT_EQ(names(LevelUtils::RemoveFromBuiltIn(5, TransformList{a, b})), "ab");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    struct Case {
        TransformList in;
        int limit;
        std::string out;
    };
    // The new element goes to the front. A list exactly at its limit loses its last element, so
    // {a, b} with limit 2 becomes "ca". A list already over its limit is dropped entirely, leaving
    // just "c".
    const Case cases[] = {
        {{a, b}, 2, "ca"},
        {{a, b, d}, 2, "c"},
        {{}, 5, "c"},
        {{a}, 5, "ca"},
    };
    for (const auto& k : cases) EXPECT_EQ(names(LevelUtils::BuiltInPush(k.in, c, k.limit)), k.out);

    EXPECT_TRUE(LevelUtils::CheckForDouble({a, b}, b));
    EXPECT_FALSE(LevelUtils::CheckForDouble({a, b}, c));
}

TEST_F(SharedRecordsTest, ValueChangersAndPlayerLookup) {
    // "w" names no axis of a Vector3, yet it sets z here.
    EXPECT_EQ(LevelUtils::ChangePosition({1, 2, 3}, "w", 9), Vector3(1, 2, 9));
    EXPECT_EQ(LevelUtils::ChangePosition({1, 2, 3}, "x", 9), Vector3(9, 2, 3));
    EXPECT_EQ(LevelUtils::ChangeColor({0.1f, 0.2f, 0.3f, 0.4f}, "g", 1), Color(0.1f, 1, 0.3f, 0.4f));
    EXPECT_EQ(LevelUtils::ChangeColor({0.1f, 0.2f, 0.3f, 0.4f}, "alpha", 0), Color(0.1f, 0.2f, 0.3f, 0));
    Vector3 e = EulerAngles(LevelUtils::ChangeEulerAngles(Euler({10, 20, 30}), "y", 90));
    // The angles pass through a quaternion and back, so they are compared with a tolerance.
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 90, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);

    // Without a player the lookup gives null, which callers must expect.
    EXPECT_EQ(LevelUtils::GetAvailablePlayer({}), nullptr);
    GameObject* player = Create("Player");
    EXPECT_EQ(LevelUtils::GetAvailablePlayer({5, 5, 5}), player->transform());
}

}  // namespace
