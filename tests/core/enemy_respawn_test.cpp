// Enemy generation and the respawn policies on the Depot level: sector 0 has
// a Swat soldier in front of the camera (0, 25) and two thugs behind it
// (0, -20); the thug revival points are BackLot (0, -20) and Shed (-15, -5).
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "level_fixture.h"

namespace {

using namespace engine;
using korvane::firstGen;
using korvane::gType;
using korvane::LevelControl;
using korvane::TransformList;

class RespawnTest : public kvtest::LevelTest {
protected:
    LevelControl* level = nullptr;
    Ref<Transform> swat, thug1, thug2;

    // The description can be altered by a test before the level is loaded from it. The three
    // references follow the order in which the sector generates its enemies, and one of them is
    // empty when its enemy could not be made.
    void LoadDepot(const nlohmann::json& json = DepotJson()) {
        level = Load(json);
        swat = level->enemiesOnSector[0];
        thug1 = level->enemiesOnSector[1];
        thug2 = level->enemiesOnSector[2];
    }
    static bool Dead(Transform* enemy) { return Health(enemy)->dead; }
    static Vector3 At(Transform* enemy) { return enemy->position(); }
};

TEST_F(RespawnTest, TheRandomPolicyWaitsStrictlyLongerThanItsInterval) {
    LoadDepot();
    KillAndWait({thug1.get()});
    // Within one frame the timer reads the same: equal to the interval is not enough.
    level->respawnTime = level->respawnTimer.Seconds();
    level->SpawnByRandom();
    EXPECT_TRUE(Dead(thug1.get()));
    // Takes the next smaller float, the least possible step below the timer, so the strict
    // comparison now passes. No frame may run between the two calls, or the timer would move on.
    level->respawnTime = std::nextafter(level->respawnTime, 0.0f);
    level->SpawnByRandom();
    EXPECT_FALSE(Dead(thug1.get()));
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 0);
}

TEST_F(RespawnTest, ARandomRevivalSkipsWhatTheCameraSeesEvenBehindAWall) {
    LoadDepot();
    // The wall hides the soldier at z = 25 from the camera at z = 12. He is still skipped, because
    // the test is whether he lies in the camera's view and not whether something covers him.
    GameObject* wall = Create("Wall");
    wall->transform()->SetPosition({0, 1, 12});
    wall->AddComponent<BoxCollider>()->SetSize({20, 4, 1});
    KillAndWait({swat.get(), thug1.get(), thug2.get()});
    ASSERT_EQ(LevelControl::enemiesWaitingForRespawn, 3);

    level->FindEnemyToRespawn();
    // One per attempt: the first one out of view, at the farthest thug spawner.
    EXPECT_TRUE(Dead(swat.get()));
    EXPECT_FALSE(Dead(thug1.get()));
    EXPECT_TRUE(Dead(thug2.get()));
    // From the origin BackLot is 20 m away and Shed about 15.8 m, so BackLot wins.
    EXPECT_EQ(At(thug1.get()), Vector3(0, 0, -20));
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 2);
    EXPECT_EQ(level->respawnTimer.Seconds(), 0.0f);

    // With only the seen one left, nobody comes back, the timer still restarts.
    level->FindEnemyToRespawn();
    // The call before this one brings back the second thug. From here on the soldier is the only
    // one waiting, and he is in view.
    level->FindEnemyToRespawn();
    // Lets the timer run above zero, so that the zero read below proves a restart.
    Seconds(1);
    level->FindEnemyToRespawn();
    EXPECT_TRUE(Dead(swat.get()));
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 1);
    EXPECT_EQ(level->respawnTimer.Seconds(), 0.0f);
}

TEST_F(RespawnTest, BurstRevivesEveryWaitingEnemySeenOrNot) {
    LoadDepot();
    level->ConfigureSpawnMethod(korvane::spawnTypes::burst, 30, true);
    KillAndWait({swat.get(), thug1.get(), thug2.get()});
    // Part of the 30 s has gone by when KillAndWait returns, so the burst falls between 27 s and
    // 28.5 s from here.
    Seconds(27);
    EXPECT_TRUE(Dead(swat.get()));
    Seconds(1.5f);
    for (Transform* e : {swat.get(), thug1.get(), thug2.get()}) EXPECT_FALSE(Dead(e));
    // He comes back in full view of the camera, which the random policy would not allow.
    EXPECT_EQ(At(swat.get()), Vector3(0, 0, 25));
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 0);
}

TEST_F(RespawnTest, TheManualPolicyRevivesNobodyByItself) {
    LoadDepot();
    level->ConfigureSpawnMethod(korvane::spawnTypes::manual, 1, true);
    KillAndWait({thug1.get()});
    // Five times the configured interval, so a policy that looked at the timer would have acted by
    // now.
    Seconds(5);
    EXPECT_TRUE(Dead(thug1.get()));
}

TEST_F(RespawnTest, AnEnemyWithoutARevivalPointStaysDeadAndWaiting) {
    LoadDepot();
    KillAndWait({thug1.get(), thug2.get()});
    thug1->gameObject()->SetTag("EveryonesEnemy");  // no neutral spawner here
    level->ReviveAllDead();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't copy array. May Be it's empty"));
    EXPECT_TRUE(Dead(thug1.get()));
    // The enemy keeps its ready mark and its place in the count, so a later attempt can still
    // bring it back. Its failure does not stop the pass either, as the other thug revives.
    EXPECT_TRUE(Health(thug1.get())->readyToRespawn);
    EXPECT_FALSE(Dead(thug2.get()));
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 1);
}

class SpawnerChoiceTest : public RespawnTest {
protected:
    // Thug spawners at these distances straight ahead of the player.
    TransformList Line(std::initializer_list<float> distances) {
        // The spawners are named A, B, C in the order of their distances, so a test can tell the
        // choice by name.
        Transform* holder = NewSector(level, 2);
        int i = 0;
        for (float d : distances)
            AddSpawner(holder, std::string(1, static_cast<char>('A' + i++)), gType::Thug, firstGen::ShotgunGuy, 1,
                       false, {0, 0, d});
        // Needed for the level to take up the new sector's spawners, since thugSpawners would
        // otherwise still hold the earlier list.
        level->AssignCurrentSectorVariables();
        return level->thugSpawners;
    }
};

TEST_F(SpawnerChoiceTest, FarthestSkipsTheLastOneButNeverTheFirstCandidate) {
    LoadDepot();
    struct Case {
        std::initializer_list<float> distances;
        int last;
        const char* chosen;
    };
    // In the first case B at 35 m is farthest but was used last, so C at 30 m is taken. In the
    // second A was used last, yet the first candidate is exempt from the skip and wins with 40 m.
    // In the third A and B tie at 30 m and the earlier one is kept.
    for (const Case& c : {Case{{20, 35, 30}, 1, "C"}, Case{{40, 35, 30}, 0, "A"}, Case{{30, 30, 10}, -1, "A"}}) {
        const TransformList list = Line(c.distances);
        // An index of -1 stands for no spawner used yet.
        level->lastSpawner = c.last >= 0 ? list[c.last].get() : nullptr;
        Transform* chosen = level->FindBestSpawnerOfType("Gangster");
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->gameObject()->name(), c.chosen);
        EXPECT_EQ(level->lastSpawner.get(), chosen);
    }
}

TEST_F(SpawnerChoiceTest, InTurnGoesRoundAndBringsAStrayCursorBack) {
    LoadDepot();
    // Switches the choice from the farthest point to taking the points in turn.
    level->spawnByFurtherSpawner = false;
    Line({5, 6, 7});
    std::string order;
    for (int i = 0; i < 5; ++i) order += level->FindBestSpawnerOfType("Gangster")->gameObject()->name();
    EXPECT_EQ(order, "ABCAB");

    // Shared with longer lists, the cursor may stand past this one's end.
    level->lastSpawnerId = 7;
    // A cursor of 7 on a list of three wraps to 7 - 6 = 1, which is B, and then moves on to 2.
    EXPECT_EQ(level->FindBestSpawnerOfType("Gangster")->gameObject()->name(), "B");
    EXPECT_EQ(level->lastSpawnerId, 2);

    // A single revival point is used without touching the bookkeeping.
    Line({9});
    // Cleared so that a write by the single-point path would show. The cursor must likewise keep
    // the 2 from the step before.
    level->lastSpawner = nullptr;
    Transform* only = level->FindBestSpawnerOfType("Gangster");
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(only->gameObject()->name(), "A");
    EXPECT_FALSE(level->lastSpawner);
    EXPECT_EQ(level->lastSpawnerId, 2);
}

class ManualPlaceTest : public RespawnTest {
protected:
    // Places stand in a row at x = 10, 11, 12 and so on, so an enemy's position tells which place
    // it was given.
    TransformList Places(int n) {
        TransformList out;
        for (int i = 0; i < n; ++i)
            out.push_back(AddSpawner(Create("Posts")->transform(), fmt::format("P{}", i), gType::Thug,
                                     firstGen::ShotgunGuy, 1, true, {10.0f + i, 0, 5}));
        return out;
    }
};

TEST_F(ManualPlaceTest, DeadFirstThenLivingThenNew) {
    LoadDepot();
    KillAndWait({thug1.get()});
    const TransformList places = Places(3);
    // The dead thug is revived at the first place, the living one is moved to the second, and the
    // third place gets a new enemy because no thug is left.
    level->ManualPlaceEnemies(places);
    EXPECT_EQ(At(thug1.get()), Vector3(10, 0, 5));
    EXPECT_EQ(At(thug2.get()), Vector3(11, 0, 5));
    // The three enemies of the sector plus the one generated.
    ASSERT_EQ(level->enemiesOnSector.size(), 4u);
    Transform* fresh = level->enemiesOnSector[3].get();
    EXPECT_EQ(At(fresh), Vector3(12, 0, 5));
    for (Transform* e : {thug1.get(), thug2.get(), fresh}) EXPECT_FALSE(Dead(e));
    EXPECT_EQ(At(swat.get()), Vector3(0, 0, 25));  // another side stays put
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(ManualPlaceTest, MoreDeadThanPlacesLeavesTheRestDead) {
    LoadDepot();
    // A third thug, so that three dead compete for two places. They are served in the order of the
    // sector's list, which leaves this one waiting.
    Transform* third = level->GenerateEnemyAtRuntime(level->thugSpawners[0].get());
    ASSERT_NE(third, nullptr);
    KillAndWait({thug1.get(), thug2.get(), third});
    level->ManualPlaceEnemies(Places(2));
    EXPECT_FALSE(Dead(thug1.get()));
    EXPECT_FALSE(Dead(thug2.get()));
    EXPECT_TRUE(Dead(third));
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 1);
}

TEST_F(ManualPlaceTest, AnEmptySectorGeneratesAtEachPlaceAndKindNoneAddsNothing) {
    LoadDepot();
    // With the list empty there is nobody to revive or move, so both places have to generate.
    level->DestroyAllEnemies();
    level->ManualPlaceEnemies(Places(2));
    ASSERT_EQ(level->enemiesOnSector.size(), 2u);
    EXPECT_EQ(At(level->enemiesOnSector[1].get()), Vector3(11, 0, 5));

    level->DestroyAllEnemies();
    // A spawner whose kind is None has nothing to generate, which gives a null result and leaves
    // the sector's list unchanged, with or without multipliers.
    Transform* idle = AddSpawner(Create("Idle")->transform(), "Idle", gType::Thug, firstGen::None);
    level->ManualPlaceEnemies(idle);
    EXPECT_TRUE(level->enemiesOnSector.empty());
    EXPECT_EQ(level->GenerateEnemyAtRuntime(idle, {2, 2}), nullptr);
    EXPECT_TRUE(level->enemiesOnSector.empty());

    // The arena's strengthened wave: one new enemy per spawner, each told its multipliers.
    level->GenerateEnemiesForArena(Places(2), {1.5f, 2});
    EXPECT_EQ(level->enemiesOnSector.size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(RespawnTest, GenerationWithoutTheCacheOrTheTemplateIsLoggedAndTheLevelGoesOn) {
    auto json = DepotJson();
    // Without a load list the pool stays without the enemies, and the level falls back to loading
    // templates directly. That still works for the soldier.
    Params(json)["sceneName"] = "Nowhere";  // no enemy load list
    // The path goes by position in the description, so the assertion after it makes sure it still
    // leads to BackLot before the value is changed.
    auto& backLot = json["objects"][4]["children"][0]["children"][1]["components"][0]["fields"];
    ASSERT_EQ(backLot["firstGeneration"], "ShotgunGuy");
    backLot["firstGeneration"] = "Lumberjack";  // no template at all
    LoadDepot(json);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "There's no Enemy Load List for this level"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Enemy type is not found in pool"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Loading enemy from Resources. It's very drastic!"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "no enemy template Prefabs/Enemies/Thug/Lumberjack: nothing generated at BackLot"));
    ASSERT_TRUE(swat);
    // The failed thug leaves an empty reference in its slot, so code that walks the sector's
    // enemies has to cope with empty entries.
    EXPECT_FALSE(thug1);
    KillAndWait({swat.get()});
    // Gives the respawn policy time to run over the list with its empty entries. The errors stay
    // at two, one for each thug BackLot failed to generate.
    Seconds(10);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << log.Dump();
}

}  // namespace
