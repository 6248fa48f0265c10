#pragma once
// The small story level "Depot" (tests/data/scenes/depot.scene.json) loaded
// as the game loads a scene, and the pieces the level tests add to it.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/enemy_spawner.h"
#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "levels/sector_door.h"
#include "support/game_fixture.h"

namespace kvtest {

// Every door call of every recording door, in order: "<door> open" / "<door> close".
inline std::vector<std::string>& DoorCalls() {
    static std::vector<std::string> calls;
    return calls;
}

class RecordingDoor : public korvane::SectorDoor {
    KV_COMPONENT(RecordingDoor, korvane::SectorDoor)
public:
    void OpenSectorDoor() override { DoorCalls().push_back(name() + " open"); }
    void CloseDoorFast() override { DoorCalls().push_back(name() + " close"); }
};

class LevelTest : public GameTest {
protected:
    static constexpr int kBuildIndex = 3;

    void SetUp() override {
        GameTest::SetUp();
        DoorCalls().clear();
    }

    static nlohmann::json DepotJson() {
        std::ifstream in(DataDir() / "scenes/depot.scene.json");
        return nlohmann::json::parse(in);
    }
    // The level, optionally changed first; then its first frame.
    korvane::LevelControl* Load(const nlohmann::json& level = DepotJson()) {
        const auto file = MakeTempDir("level") / "depot.scene.json";
        std::ofstream(file) << level.dump();
        EXPECT_TRUE(engine::SceneManager::LoadSceneFile(file, kBuildIndex)) << log.Dump();
        Frames(1);
        return Level();
    }
    static korvane::LevelControl* Level() {
        return engine::GameObject::Find("_global")->GetComponent<korvane::LevelControl>();
    }
    static nlohmann::json& Params(nlohmann::json& level) { return level["objects"][0]["components"][0]["fields"]; }

    // A spawner under `holder`, made inactive so its fields are set before its creation step.
    engine::Transform* AddSpawner(engine::Transform* holder, const std::string& name, korvane::gType side,
                                  korvane::firstGen kind = korvane::firstGen::ShotgunGuy, int limit = 1,
                                  bool generateOnly = false, engine::Vector3 at = {}) {
        engine::GameObject* go = Create(name, holder);
        go->SetActive(false);
        auto* s = go->AddComponent<korvane::EnemySpawner>();
        s->generationType = side;
        s->firstGeneration = kind;
        s->generationLimit = limit;
        s->generateOnly = generateOnly;
        go->transform()->SetPosition(at);
        go->SetActive(true);
        return go->transform();
    }
    // A new sector module with an empty "Spawners", made the current sector.
    engine::Transform* NewSector(korvane::LevelControl* level, int number) {
        engine::GameObject* module = Create(fmt::format("Extra{}", number));
        Create("Spawners", module->transform());
        if (static_cast<int>(level->sectorModules.size()) <= number) level->sectorModules.resize(number + 1);
        level->sectorModules[number] = module;
        level->currentSector = number;
        return module->transform()->Find("Spawners");
    }
    static korvane::MainDamageReciever* Health(engine::Transform* enemy) {
        return enemy->GetComponent<korvane::MainDamageReciever>();
    }
    // Dead and, two seconds on, waiting on the respawn line.
    void KillAndWait(std::initializer_list<engine::Transform*> enemies) {
        for (auto* e : enemies) Health(e)->Hurt(1000);
        Seconds(2.1f);
    }
};

}  // namespace kvtest
