// The level controller's sector operations: which module shows, the active
// sector's camera, timer, patrol group and sorted spawner lists, and the ways
// a sector's enemies are let go.
#include <fmt/format.h>

#include "core/enemy_spawner.h"
#include "core/level_control.h"
#include "core/scene_params.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace korvane {

using engine::GameObject;
using engine::Log;
using engine::Transform;

namespace {
// The camera is looked up by this object name each time a sector becomes current, so the scene's
// object must carry exactly this name.
constexpr const char* kPlayerCameraObject = "PlayerCamera";
// The child of a sector module whose direct children are that sector's spawners.
constexpr const char* kSpawnersChild = "Spawners";
}  // namespace

// Switches on the module whose index is currentSector and switches off the others. With an index
// outside the list they all go off. Empty entries are skipped.
void LevelControl::RevealCurrentSector() {
    for (std::size_t i = 0; i < sectorModules.size(); ++i)
        if (GameObject* module = sectorModules[i].get()) module->SetActive(static_cast<int>(i) == currentSector);
}

void LevelControl::DestroyLastSector() {
    // The list keeps its dead entries until the next generation replaces it.
    for (auto& enemy : enemiesOnSector)
        if (Transform* t = enemy.get()) engine::Destroy(t->gameObject());
    // AssignCurrentSectorVariables picks the next group, so it has to run after this method, as in
    // ForceLoad.
    currentPatrolPoints = nullptr;
}

// Unlike DestroyLastSector, it empties the list at once and leaves the patrol points alone.
void LevelControl::DestroyAllEnemies() {
    for (auto& enemy : enemiesOnSector)
        if (Transform* t = enemy.get()) engine::Destroy(t->gameObject());
    enemiesOnSector.clear();
}

// Lets the enemies go without destroying them: they become children of the sector's module and
// leave the list. It must run while currentSectorModule still names their sector.
void LevelControl::CleanEnemyArray() {
    Transform* module = currentSectorModule.get();
    for (auto& enemy : enemiesOnSector) {
        Transform* t = enemy.get();
        if (t && module) t->SetParent(module);
    }
    enemiesOnSector.clear();
}

// Points the controller at the sector in currentSector, which must be set beforehand.
// GenerateEnemies relies on the spawner list filled here.
void LevelControl::AssignCurrentSectorVariables() {
    GameObject* cameraObject = GameObject::Find(kPlayerCameraObject);
    playerCamera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    KV_WARN_IF(!playerCamera, "no camera on {}: every enemy counts as seen", kPlayerCameraObject);
    // A fresh timer and a zero count keep deaths from the previous sector from setting off a
    // respawn in this one.
    respawnTimer = Timer();
    respawnTimer.Reset();
    enemiesWaitingForRespawn = 0;

    const bool inRange = currentSector >= 0 && currentSector < static_cast<int>(sectorModules.size());
    // An index out of range and an empty entry both end as a null module.
    GameObject* module = inRange ? sectorModules[currentSector].get() : nullptr;
    currentSectorModule = module ? module->transform() : nullptr;
    if (!module) Log::Message(fmt::format("{} does not exist", currentSector));

    Transform* patrolRoot = params ? params->levelPatrolPoints.get() : nullptr;
    // Patrol groups are found by name: sector 2 uses the child called "2".
    Transform* group = patrolRoot ? patrolRoot->Find(std::to_string(currentSector)) : nullptr;
    currentPatrolPoints = group ? group->gameObject() : nullptr;
    Log::Message(fmt::format("current patrol points is {}", group ? group->gameObject()->name() : "none"));

    Transform* holder = module ? module->transform()->Find(kSpawnersChild) : nullptr;
    if (!holder) {
        Log::Error(fmt::format("There in no spawners on sector {}.", currentSector));
        return;
    }
    // Takes in every child, even those the loop below leaves out; GenerateEnemies does its own
    // filtering.
    spawners.assign(holder->children().begin(), holder->children().end());
    // Built aside and moved into the members after the walk, so the three revival lists are
    // replaced together.
    TransformList spec, thug, neutral;
    for (Transform* child : holder->children()) {
        spawnScript = child->GetComponent<EnemySpawner>();
        EnemySpawner* s = spawnScript.get();
        if (!s) {
            Log::Warning(fmt::format("{} has no EnemySpawner: left out of the lists", child->gameObject()->name()));
            continue;
        }
        // Such a spawner can still create enemies through the spawners list, but the dead are not
        // brought back at it.
        if (s->generateOnly) continue;
        // Arena and ambush spawners join the thug list, which FindBestSpawnerOfType uses for any
        // tag that is neither swat nor neutral.
        switch (s->generationType) {
            case gType::Spec: spec.push_back(child); break;
            case gType::Thug:
            case gType::Arena:
            case gType::Ambush: thug.push_back(child); break;
            case gType::Neutral: neutral.push_back(child); break;
            default:
                Log::Warning(fmt::format("Can't get spawn type of spawner {}", child->gameObject()->name()));
                return;
        }
    }
    specSpawners = std::move(spec);
    thugSpawners = std::move(thug);
    neutralSpawners = std::move(neutral);
    Log::Message(fmt::format("spec spawners on map: {} | thug spawners on map: {} | neutral spawners on map: {}",
                             specSpawners.size(), thugSpawners.size(), neutralSpawners.size()));
}

}  // namespace korvane
