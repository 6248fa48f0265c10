// The sector waves, the story ambushes and the timed survival mode in the
// small test level, with inert bodies standing in for the enemy templates
// (each key's template is laid over the game's own) and wave lists of the
// test's own.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "arena/ambush_generator.h"
#include "arena/arena_status.h"
#include "arena/arena_wave_generator.h"
#include "arena/assault_wave_generator.h"
#include "arena/gas_station_autospawn.h"
#include "arena/sawmill_autospawn.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "interface/in_game_gui.h"
#include "levels/cell_door.h"
#include "support/message_sink.h"
#include "tests/core/level_fixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using korvane::ArenaStatus;
using korvane::LevelControl;

constexpr const char* kThug = "Thug/ShotgunGuy";
constexpr const char* kBrawler = "Thug/MeleeGuy";

// An inert body for `key`: it stands, dies, goes on the respawn line and comes back.
std::string Body(const std::string& key) {
    return fmt::format(R"({{"template": "Prefabs/Enemies/HumanBody", "name": "{}", "tag": "Gangster",
        "components": [{{"type": "MainDamageReciever", "fields": {{"respawnPath": "{}"}}}}, {{"type": "ProtoEnemy"}}]}})",
                       key.substr(key.find('/') + 1), key);
}

// A cell door that counts its openings.
class CountedCellDoor : public korvane::CellDoor {
    KV_COMPONENT(CountedCellDoor, korvane::CellDoor)
public:
    int opened = 0;
    void OpenDoor() override {
        ++opened;
        CellDoor::OpenDoor();
    }
};

KV_REGISTER(CountedCellDoor) {}

class WaveTest : public kvtest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        OverlayResources();
        WriteResource(std::string("Prefabs/Enemies/") + kThug + ".prefab.json", Body(kThug));
        WriteResource(std::string("Prefabs/Enemies/") + kBrawler + ".prefab.json", Body(kBrawler));
        ArenaStatus::ResetStatics();
        // The level's own respawn policy would revive the dead the spawners wait for.
        nlohmann::json depot = DepotJson();
        Params(depot)["sectorSpawnMethod"] = "manual";
        level = Load(depot);
        ASSERT_NE(level, nullptr);
        spawnerHolder = NewSector(level, 0);
    }
    void TearDown() override {
        ArenaStatus::ResetStatics();
        LevelTest::TearDown();
    }
    std::vector<engine::Ref<Transform>> Spawners(int n) {
        std::vector<engine::Ref<Transform>> out;
        for (int i = 0; i < n; ++i)
            out.push_back(AddSpawner(spawnerHolder, fmt::format("S{}", i), korvane::gType::Thug,
                                     korvane::firstGen::ShotgunGuy, 1, false, {static_cast<float>(i) * 3, 0, 20}));
        return out;
    }
    // A generator of type T on a trigger volume, set up by `fill` before it starts.
    template <class T, class Fill>
    T* Make(Fill fill) {
        GameObject* go = Create("Generator");
        go->SetActive(false);
        go->transform()->SetPosition({100, 0, 100});  // the tests start it themselves
        go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        T* g = go->AddComponent<T>();
        fill(*g);
        go->SetActive(true);
        Frames(1);
        return g;
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (auto& e : level->enemiesOnSector)
            out.push_back(e ? Health(e.get())->respawnPath : std::string("none"));
        return out;
    }
    // Kills every living enemy of the sector and waits for the respawn line.
    void KillAll() {
        for (auto& e : level->enemiesOnSector)
            if (e && !Health(e.get())->dead) Health(e.get())->Hurt(1000);
        Seconds(2.1f);
    }
    // Game time runs until the generator's pacing has let one more step through.
    void PastSpawnTime(float spawnTime) { Seconds(spawnTime + 0.1f); }

    LevelControl* level = nullptr;
    Transform* spawnerHolder = nullptr;
};

// Three spawners and a seven-line list: the first batch of the spawners' own
// kind, lines 3 to 6 as reinforcements at spawners 0, 1, 2, 0, and at the end
// the next sector's cell door, the wave number and the banner.
TEST_F(WaveTest, ASectorWaveRunsItsListAndOpensTheWayOn) {
    WriteResource("Settings/ArenaWaves/Wave1.txt",
                  fmt::format("x\nx\nx\n{}\n{}\n{}\n{}", kThug, kBrawler, kThug, kThug));
    ArenaStatus::arenaCurrentWave = 1;
    ArenaStatus::arenaMatrix = "0:1:1\n1:2:2";
    ArenaStatus::SplitArenaMatrix();
    GameObject* cell = Create("Cell");
    auto* door = cell->AddComponent<CountedCellDoor>();
    door->destinationSector = ArenaStatus::GetNextSector(0, 0);
    GameObject* wrongCell = Create("OtherCell");
    auto* wrong = wrongCell->AddComponent<CountedCellDoor>();
    wrong->destinationSector = 7;
    cell->AddComponent<kvtest::MessageSink>();
    wrongCell->AddComponent<kvtest::MessageSink>();
    auto spawners = Spawners(3);
    auto* wave = Make<korvane::AssaultWaveGenerator>([&](korvane::AssaultWaveGenerator& g) {
        g.spawners = spawners;
        g.doors = {cell->transform(), wrongCell->transform()};
    });
    // Only the player starts it, and only once: the trigger switches itself off.
    GameObject* stranger = Create("Stranger");
    wave->OnTriggerEnter(stranger->AddComponent<engine::SphereCollider>());
    EXPECT_FALSE(ArenaStatus::waveInProgress);
    auto* playerBody = GameObject::Find("Player")->GetComponent<engine::Collider>();
    ASSERT_NE(playerBody, nullptr);
    wave->OnTriggerEnter(playerBody);
    EXPECT_TRUE(ArenaStatus::waveInProgress);
    EXPECT_FALSE(wave->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(korvane::AssaultWaveGenerator::enemiesOnWave, 7);
    ASSERT_FALSE(cell->GetComponent<kvtest::MessageSink>()->received.empty());
    EXPECT_EQ(cell->GetComponent<kvtest::MessageSink>()->received.back().name, "CloseDoor") << "the doors shut at once";
    Seconds(2.1f);
    ASSERT_EQ(Keys(), (std::vector<std::string>{kThug, kThug, kThug}));

    // Each death brings the next line, at the next spawner in turn.
    const std::vector<int> turn = {0, 1, 2, 0};
    for (std::size_t i = 0; i < turn.size(); ++i) {
        Transform* victim = level->enemiesOnSector[i % 3].get();
        Health(victim)->Hurt(1000);
        Seconds(2.1f);
        PastSpawnTime(wave->spawnTime);
        EXPECT_EQ(wave->nextSpawnId, static_cast<int>(4 + i)) << i;
        EXPECT_EQ(level->enemiesOnSector.size(), 3u);
        const Vector3 at = spawners[static_cast<std::size_t>(turn[i])]->position();
        bool standing = false;
        for (auto& e : level->enemiesOnSector)
            if (e && !Health(e.get())->dead && engine::Distance(e->position(), at) < 0.01f) standing = true;
        EXPECT_TRUE(standing) << "reinforcement " << i << " at spawner " << turn[i];
    }
    // The brawler line took a dead thug's place in the list.
    const auto keys = Keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), std::string(kBrawler)), 1);

    KillAll();
    PastSpawnTime(wave->spawnTime);
    EXPECT_FALSE(ArenaStatus::waveInProgress);
    EXPECT_EQ(ArenaStatus::arenaCurrentWave, 2);
    EXPECT_EQ(ArenaStatus::lastSectorCleared, 0);
    EXPECT_EQ(door->opened, 1);
    EXPECT_EQ(wrong->opened, 0);
}

TEST_F(WaveTest, AListNoLongerThanTheSpawnersBringsNoReinforcement) {
    struct Case {
        int lines;
        bool endsAtOnce;  // before any death
    } cases[] = {{2, false}, {1, true}};
    for (const Case& c : cases) {
        ArenaStatus::ResetStatics();
        ArenaStatus::arenaCurrentWave = 1;
        std::string list = kThug;
        for (int i = 1; i < c.lines; ++i) {
            list += '\n';
            list += kThug;
        }
        WriteResource("Settings/ArenaWaves/Wave1.txt", list);
        auto* wave = Make<korvane::AssaultWaveGenerator>([&](korvane::AssaultWaveGenerator& g) { g.spawners = Spawners(2); });
        wave->StartAction();
        Seconds(2.1f);
        EXPECT_EQ(level->enemiesOnSector.size(), 2u) << c.lines;
        EXPECT_EQ(ArenaStatus::waveInProgress, !c.endsAtOnce) << c.lines;
        if (!c.endsAtOnce) {
            KillAll();
            PastSpawnTime(wave->spawnTime);
            EXPECT_FALSE(ArenaStatus::waveInProgress) << c.lines;
            EXPECT_EQ(level->enemiesOnSector.size(), 2u) << "no reinforcement came";
        }
        engine::Destroy(wave->gameObject());
        level->DestroyAllEnemies();
        Frames(1);
    }
}

TEST_F(WaveTest, TheFinalSectorsWaveEndsWithTheWinScreenAndKeepsTheWaveNumber) {
    ArenaStatus::arenaCurrentWave = 3;
    WriteResource("Settings/ArenaWaves/Wave3.txt", kThug);
    auto* wave = Make<korvane::AssaultWaveGenerator>([&](korvane::AssaultWaveGenerator& g) {
        g.spawners = Spawners(1);
        g.finalWave = true;
    });
    wave->StartAction();
    Seconds(2.1f);
    KillAll();
    PastSpawnTime(wave->spawnTime);
    EXPECT_TRUE(ArenaStatus::waveInProgress);
    EXPECT_EQ(ArenaStatus::arenaCurrentWave, 3);
    EXPECT_FALSE(wave->ambushStarted);
}

TEST_F(WaveTest, AnUnknownKeyIsSkippedWithItsWarnings) {
    ArenaStatus::arenaCurrentWave = 1;
    WriteResource("Settings/ArenaWaves/Wave1.txt", fmt::format("{}\nNobody/Here\r\n{}", kThug, kThug));
    auto* wave = Make<korvane::AssaultWaveGenerator>([&](korvane::AssaultWaveGenerator& g) { g.spawners = Spawners(1); });
    wave->StartAction();
    Seconds(2.1f);
    KillAll();
    PastSpawnTime(wave->spawnTime);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Can't spawn enemy. Check spawn list")) << log.Dump();
    EXPECT_EQ(wave->nextSpawnId, 2);
    EXPECT_TRUE(Health(level->enemiesOnSector[0].get())->dead) << "the dead body stays for the next line";
}

// A four-line ambush with two spawners: two of the spawners' kind, then the
// four lines at spawners 0, 1, 0, 1; the doors shut and reopen.
TEST_F(WaveTest, AStoryAmbushShutsItsDoorsAndRunsItsListOnce) {
    WriteResource("Settings/TestAmbush.txt", fmt::format("{}\n{}\n{}\n{}", kThug, kThug, kThug, kThug));
    GameObject* cell = Create("Cell");
    auto* sink = cell->AddComponent<kvtest::MessageSink>();
    auto spawners = Spawners(2);
    auto* ambush = Make<korvane::AmbushGenerator>([&](korvane::AmbushGenerator& g) {
        g.spawners = spawners;
        g.spawnListName = "TestAmbush";
        g.doors = {cell->transform()};
    });
    ambush->StartAction();
    Seconds(2.1f);
    ASSERT_EQ(level->enemiesOnSector.size(), 2u);
    ASSERT_FALSE(sink->received.empty());
    ASSERT_EQ(sink->received.size(), 1u);
    EXPECT_EQ(sink->received[0].name, "CloseDoor");
    for (int i = 0; i < 4; ++i) {
        Health(level->enemiesOnSector[static_cast<std::size_t>(i % 2)].get())->Hurt(1000);
        Seconds(2.1f);
        PastSpawnTime(ambush->spawnTime);
        EXPECT_EQ(ambush->nextSpawnId, i + 1);
        EXPECT_LT(engine::Distance(level->enemiesOnSector[static_cast<std::size_t>(i % 2)]->position(),
                                   spawners[static_cast<std::size_t>(i % 2)]->position()),
                  0.01f);
    }
    KillAll();
    PastSpawnTime(ambush->spawnTime);
    Seconds(1.1f);
    EXPECT_FALSE(ambush->ambushStarted);
    ASSERT_EQ(sink->received.size(), 2u);
    EXPECT_EQ(sink->received[1].name, "OpenDoor");
}

TEST_F(WaveTest, TheGasStationHoldOutEndsWhenItsTimeRunsOut) {
    WriteResource("Settings/TestHold.txt", kThug);
    auto* hold = Make<korvane::GasStationAutospawn>([&](korvane::GasStationAutospawn& g) {
        g.spawners = Spawners(1);
        g.spawnListName = "TestHold";
        g.ambushTime = 10;
        g.levelToLoad = 0;
    });
    ASSERT_TRUE(engine::SceneManager::SetScenesFolder(std::filesystem::path(KV_SOURCE_DIR) / "scenes"));
    hold->StartAction();
    Seconds(5);
    EXPECT_TRUE(hold->ambushStarted);
    const std::size_t loads = engine::SceneManager::loadsMade().size();
    Seconds(5.1f);  // the level is replaced: `hold` is gone with it
    ASSERT_GT(engine::SceneManager::loadsMade().size(), loads);
    EXPECT_EQ(engine::SceneManager::loadsMade().back().buildIndex, 0) << "the next level loads";
}

TEST_F(WaveTest, TheSawmillSendsItsReinforcementsRunningFromRandomSpawners) {
    WriteResource("Settings/TestSawmill.txt", fmt::format("{}\n{}", kBrawler, kBrawler));
    kvtest::SendRecorder sent;
    auto* room = Make<korvane::SawmillAutospawn>([&](korvane::SawmillAutospawn& g) {
        g.spawners = Spawners(3);
        g.spawnListName = "TestSawmill";
    });
    room->StartAction();
    Frames(1);
    for (int i = 0; i < 2; ++i) {
        KillAll();
        PastSpawnTime(room->spawnTime);
    }
    // The second line finds the first brawler dead and waiting, and revives it.
    const auto keys = Keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), std::string(kBrawler)), 1);
    const auto names = sent.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("makeEnemyRun")), 2);
    KillAll();
    PastSpawnTime(room->spawnTime);
    EXPECT_FALSE(room->ambushStarted);
}

// The countdown shows whole seconds; a wave closes the terminal, its end
// opens it again, and the tenth ends the arena.
TEST_F(WaveTest, TheTimedModeCountsDownFightsAndOpensTheTerminalBetweenWaves) {
    for (int i = 0; i < 10; ++i) WriteResource(fmt::format("Settings/ArenaWaves/Wave{}.txt", i), kThug);
    auto* text = Create("WaveText")->AddComponent<engine::Text>();
    korvane::InGameGUI::waveText = text;
    GameObject* holder = Create("Timed");
    holder->SetActive(false);
    GameObject* terminal = Create("Terminal", holder->transform());
    auto* access = terminal->AddComponent<kvtest::MessageSink>();
    auto* timed = holder->AddComponent<korvane::ArenaWaveGenerator>();
    timed->spawners = Spawners(1);
    timed->startFromWave = 8;
    holder->SetActive(true);
    Frames(1);
    EXPECT_EQ(text->text(), "20");
    Seconds(10);
    EXPECT_EQ(text->text(), "10");
    Seconds(10.1f);
    EXPECT_TRUE(korvane::ArenaWaveGenerator::waveInProcess);
    EXPECT_EQ(text->text(), "wave\n9/10");
    ASSERT_EQ(access->received.size(), 1u);
    EXPECT_EQ(access->received[0].name, "CloseAcess");
    EXPECT_FALSE(ArenaStatus::waveInProgress) << "the sector waves' flag is not the timed mode's";

    KillAll();
    korvane::AssaultWaveGenerator::EnemyKilled();  // as an arena enemy's death does
    EXPECT_EQ(korvane::ArenaWaveGenerator::enemiesOnWave, 0);
    PastSpawnTime(korvane::ArenaWaveGenerator::spawnTime);
    EXPECT_FALSE(korvane::ArenaWaveGenerator::waveInProcess);
    ASSERT_EQ(access->received.size(), 2u);
    EXPECT_EQ(access->received[1].name, "OpenAcess");
    EXPECT_FLOAT_EQ(timed->startTime, korvane::ArenaWaveGenerator::midWaveTime);

    Seconds(korvane::ArenaWaveGenerator::midWaveTime + 0.1f);
    KillAll();
    korvane::AssaultWaveGenerator::EnemyKilled();
    PastSpawnTime(korvane::ArenaWaveGenerator::spawnTime);
    EXPECT_EQ(timed->currentAction.stateName(), "InitiateEndSequence");
    EXPECT_EQ(access->received.size(), 3u) << "no opening after the last wave";
    Seconds(3.2f);
    EXPECT_EQ(timed->currentAction.stateName(), "Wait");
}

}  // namespace
