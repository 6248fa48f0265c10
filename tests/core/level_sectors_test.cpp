// Sectors: the spawner lists a sector sorts into, the first generation's
// names, the ways enemies are let go, and the checkpoint portal.
#include <string>
#include <vector>

#include "arena/arena_store.h"
#include "core/core_messages.h"
#include "core/mid_sector_portal.h"
#include "core/scene_params.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/storage/key_value_store.h"
#include "interface/in_game_gui.h"
#include "level_fixture.h"

namespace kvtest {
// Makes the door known under the type name that LoadWithRecordingDoors writes into the scene. It
// adds no fields, so the body is empty.
KV_REGISTER(RecordingDoor) {}
}  // namespace kvtest

namespace {

using namespace engine;
using korvane::firstGen;
using korvane::gType;
using korvane::LevelControl;
using korvane::MidSectorPortal;
using kvtest::DoorCalls;

class SectorTest : public kvtest::LevelTest {
protected:
    // Strips the instance id from each name so lists can be compared with fixed text, and writes
    // "none" for an empty entry instead of following it.
    static std::vector<std::string> Names(const korvane::TransformList& list) {
        std::vector<std::string> out;
        for (auto& t : list) out.push_back(t ? kvtest::WithoutInstanceId(t->gameObject()->name()) : "none");
        return out;
    }
};

// The Ambush spawner is generate-only, so it appears in none of the three side lists but still
// counts among the four spawners, from which the first generation is made.
TEST_F(SectorTest, SpawnersSortBySideAndGenerateOnlyOnesAreNoRevivalPoints) {
    LevelControl* level = Load();
    Transform* holder = NewSector(level, 2);
    AddSpawner(holder, "S", gType::Spec);
    AddSpawner(holder, "T", gType::Thug);
    AddSpawner(holder, "A", gType::Ambush, firstGen::ShotgunGuy, 1, true);
    AddSpawner(holder, "N", gType::Neutral);
    log.Clear();
    level->AssignCurrentSectorVariables();
    EXPECT_EQ(Names(level->specSpawners), std::vector<std::string>{"S"});
    EXPECT_EQ(Names(level->thugSpawners), std::vector<std::string>{"T"});
    EXPECT_EQ(Names(level->neutralSpawners), std::vector<std::string>{"N"});
    EXPECT_EQ(level->spawners.size(), 4u);
    EXPECT_TRUE(log.Contains(LogLevel::Message,
                             "spec spawners on map: 1 | thug spawners on map: 1 | neutral spawners on map: 1"));
    EXPECT_FALSE(log.Contains(LogLevel::Message, "2 does not exist"));
}

// The side lists are replaced only when every spawner has been sorted. When sorting stops before
// that, the last good lists stay in use.
TEST_F(SectorTest, SortingStopsEarlyAndKeepsTheLastLists) {
    LevelControl* level = Load();
    const auto before = Names(level->thugSpawners);
    ASSERT_EQ(before, (std::vector<std::string>{"BackLot", "Shed"}));

    // A Support spawner that revives: warned, the lists stay the old sector's.
    Transform* holder = NewSector(level, 2);
    // This valid spawner comes before the one that fails, yet specSpawners still holds GateSwat
    // afterwards: a half-finished sort must not show.
    AddSpawner(holder, "Spec", gType::Spec);
    AddSpawner(holder, "Helper", gType::Support);
    level->AssignCurrentSectorVariables();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't get spawn type of spawner Helper"));
    EXPECT_EQ(Names(level->thugSpawners), before);
    EXPECT_EQ(Names(level->specSpawners), std::vector<std::string>{"GateSwat"});

    // No "Spawners" child, and no module at all.
    level->sectorModules.push_back(Create("Bare"));
    level->currentSector = 3;
    level->AssignCurrentSectorVariables();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There in no spawners on sector 3."));
    // Index 7 is past the end of the module list; the lookup must notice that instead of reading
    // beyond it, and logs both the message and the error.
    level->currentSector = 7;
    level->AssignCurrentSectorVariables();
    EXPECT_TRUE(log.Contains(LogLevel::Message, "7 does not exist"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There in no spawners on sector 7."));
    EXPECT_EQ(Names(level->thugSpawners), before);
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 0);
}

// The number in a name belongs to the spawner, not to the enemy, and counts only spawners that
// generate. Idle generates nothing and takes no number, so Two gets 0 for both its enemies and
// Three gets 1 for its three. The sector's maximum is 2 + 3 = 5.
TEST_F(SectorTest, FirstGenerationNamesEnemiesByTheirSpawner) {
    LevelControl* level = Load();
    Transform* holder = NewSector(level, 2);
    AddSpawner(holder, "Idle", gType::Thug, firstGen::None, 2);
    AddSpawner(holder, "Two", gType::Thug, firstGen::ShotgunGuy, 2, false, {1, 0, 1});
    AddSpawner(holder, "Three", gType::Spec, firstGen::GromHeavy, 3, true, {2, 0, 2});
    level->AssignCurrentSectorVariables();
    level->GenerateEnemies();
    EXPECT_EQ(level->maxEnemiesInSector, 5);
    EXPECT_EQ(Names(level->enemiesOnSector),
              (std::vector<std::string>{"ShotgunGuy(Clone) no 0", "ShotgunGuy(Clone) no 0", "GromHeavy(Clone) no 1",
                                        "GromHeavy(Clone) no 1", "GromHeavy(Clone) no 1"}));
    EXPECT_EQ(level->enemiesOnSector[4]->position(), Vector3(2, 0, 2));
    EXPECT_EQ(Health(level->enemiesOnSector[0])->levelControl.get(), level);
}

// Three ways that differ in what is left: DestroyLastSector destroys the enemies but keeps the
// list's length, CleanEnemyArray empties the list but leaves the enemies alive under the sector
// module, and DestroyAllEnemies does away with both.
TEST_F(SectorTest, LettingEnemiesGo) {
    LevelControl* level = Load();
    auto first = level->enemiesOnSector;
    ASSERT_EQ(first.size(), 3u);
    level->DestroyLastSector();
    Frames(1);
    // The list keeps its destroyed entries until a generation replaces it.
    EXPECT_EQ(level->enemiesOnSector.size(), 3u);
    EXPECT_FALSE(level->enemiesOnSector[0]);
    EXPECT_FALSE(LevelControl::currentPatrolPoints);

    level->GenerateEnemies();
    // A copy is needed because the next call empties the level's own list; through it the enemies
    // can be checked and then put back.
    auto kept = level->enemiesOnSector;
    level->CleanEnemyArray();
    EXPECT_TRUE(level->enemiesOnSector.empty());
    EXPECT_EQ(kept[0]->parent(), level->currentSectorModule.get());

    level->enemiesOnSector = kept;
    level->DestroyAllEnemies();
    // Destroyed objects are checked after a frame has passed, as the destruction need not be
    // complete when the call returns.
    Frames(1);
    EXPECT_TRUE(level->enemiesOnSector.empty());
    EXPECT_FALSE(kept[0]);
}

class PortalTest : public SectorTest {
protected:
    MidSectorPortal* portal = nullptr;
    Collider* playerBody = nullptr;

    void LoadWithRecordingDoors(bool arena = false) {
        auto level = DepotJson();
        if (arena) Params(level)["levelIsArena"] = true;
        // The type is changed in the JSON, before the load, so the portal and the level are wired
        // to the recording doors from the start.
        for (auto& o : level["objects"])
            if (o["name"] == "Door01" || o["name"] == "Door12") o["components"][0]["type"] = "RecordingDoor";
        Load(level);
        portal = GameObject::Find("Portal01")->GetComponent<MidSectorPortal>();
        playerBody = LevelControl::player->GetComponent<Collider>();
        // Drops the calls made while the level started, so each test sees only those it causes
        // itself.
        DoorCalls().clear();
    }
};

TEST_F(PortalTest, SwitchingSectorsCallsEachDoorTwiceAndSaves) {
    LoadWithRecordingDoors();
    LevelControl* level = Level();
    Ref<Transform> oldEnemy = level->enemiesOnSector[0];
    portal->OnTriggerEnter(playerBody);
    // The first pair comes from the sector change and the second from the tail that runs on every
    // passage by the player. The way back, further down, gives just the second pair.
    EXPECT_EQ(DoorCalls(), (std::vector<std::string>{"Door01 close", "Door12 open", "Door12 open", "Door01 close"}));
    EXPECT_EQ(level->currentSector, 1);
    EXPECT_EQ(Names(level->enemiesOnSector), std::vector<std::string>{"ShotgunGuy(Clone) no 0"});
    EXPECT_EQ(LevelControl::currentPatrolPoints->name(), "1");
    EXPECT_TRUE(Prefs::HasKey("DepotSavedData"));
    // The tests' English table has the code.
    EXPECT_EQ(LevelControl::gameGui->logMessageGui->text(), "Game saved");
    EXPECT_TRUE(LevelControl::gameGui->importantMessage);
    Frames(1);
    EXPECT_FALSE(oldEnemy);

    // Back through it: the tail only, no destroying, generating or saving.
    Prefs::DeleteKey("DepotSavedData");
    Ref<Transform> hallThug = level->enemiesOnSector[0];
    DoorCalls().clear();
    // All three settings are moved away from the portal's own, so the burst step, 40 seconds and
    // false found below must have been set again by the tail.
    level->ConfigureSpawnMethod(korvane::spawnTypes::manual, 3, true);
    portal->OnTriggerEnter(playerBody);
    Frames(1);
    EXPECT_EQ(DoorCalls(), (std::vector<std::string>{"Door12 open", "Door01 close"}));
    EXPECT_TRUE(hallThug);
    EXPECT_FALSE(Prefs::HasKey("DepotSavedData"));
    EXPECT_EQ(level->SpawnMethodName(), "BurstSpawn");
    EXPECT_EQ(level->respawnTime, 40);
    EXPECT_FALSE(level->spawnByFurtherSpawner);
}

TEST_F(PortalTest, AnEnemyWalkingInChangesNothing) {
    LoadWithRecordingDoors();
    Transform* enemy = Level()->enemiesOnSector[1].get();
    // The collider sits on a bone deep in the enemy, as a real trigger contact could deliver it,
    // and must not be taken for the player's.
    portal->OnTriggerEnter(enemy->Find("metarig/hips/spine/chest")->GetComponent<Collider>());
    EXPECT_TRUE(DoorCalls().empty());
    EXPECT_EQ(Level()->currentSector, 0);
    EXPECT_EQ(Level()->SpawnMethodName(), "SpawnByRandom");
}

TEST_F(PortalTest, InAnArenaTheSupportBotComesAlongAndNothingIsSaved) {
    LoadWithRecordingDoors(true);
    GameObject* bot = Create("SupportBot");
    bot->AddComponent<NavMeshAgent>();
    korvane::ArenaStore::supportGO = bot;
    LevelControl::player->transform()->SetPosition({0, 0, 9.5f});
    log.Clear();  // the arena's own set-up, without a sector matrix
    portal->OnTriggerEnter(playerBody);
    EXPECT_EQ(Level()->currentSector, 1);
    // The bot is put one unit from the player along z: 9.5 - 1 = 8.5.
    EXPECT_LT(glm::distance(bot->transform()->position(), Vector3(0, 0, 8.5f)), 1e-4f);
    EXPECT_FALSE(Prefs::HasKey("DepotSavedData"));
    EXPECT_EQ(LevelControl::gameGui->logMessageGui->text(), "");

    // Without a bot, nothing is moved and nothing fails.
    korvane::ArenaStore::supportGO = nullptr;
    // Back to sector 0, so that the portal makes the full sector change again; from sector 1 it
    // would run only the tail and not reach the bot's move.
    Level()->currentSector = 0;
    portal->OnTriggerEnter(playerBody);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

// The first two messages open and close the entry door, Door01; the third closes the exit door,
// Door12. They go to the portal's object, so the sender needs to know neither door.
TEST_F(PortalTest, TheWaveGeneratorsDoorMessages) {
    LoadWithRecordingDoors();
    for (const engine::Message<>* message :
         {&korvane::kOpenPortalDoor, &korvane::kClosePortalDoor, &korvane::kCloseExitPortalDoor})
        portal->gameObject()->SendMessage(*message);
    EXPECT_EQ(DoorCalls(), (std::vector<std::string>{"Door01 open", "Door01 close", "Door12 close"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
