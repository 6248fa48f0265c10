/*
 * Turns a marker's side and kind into a live enemy. The two are joined into a template key, the
 * template comes from the pools or else from Resources, and its copy is placed at the marker with
 * its starting order. Awake only prepares the marker; enemies appear when GenerateNewEnemy is
 * called, and a null result means none was made.
 */
#include "core/enemy_spawner.h"

#include "core/core_messages.h"
#include "core/level_control.h"
#include "core/object_pools.h"
#include "enemies/main_damage_reciever.h"
#include "engine/base/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"

namespace korvane {

using engine::GameObject;
using engine::Transform;

namespace {
constexpr const char* kGlobalObject = "_global";
}  // namespace

KV_REGISTER(EnemySpawner) {
    t.Field("generateOnly", &EnemySpawner::generateOnly)
        .Field("generationLimit", &EnemySpawner::generationLimit)
        .Field("dontSetToRespawn", &EnemySpawner::dontSetToRespawn)
        .Field("generationType", &EnemySpawner::generationType)
        .Field("generationTag", &EnemySpawner::generationTag)
        .Field("firstGeneration", &EnemySpawner::firstGeneration)
        .Field("enemyStartsFrom", &EnemySpawner::enemyStartsFrom);
}

void EnemySpawner::Awake() {
    GameObject* global = GameObject::Find(kGlobalObject);
    // A level without the global object leaves levelControl null; generating does not depend on
    // it.
    levelControl = global ? global->GetComponent<LevelControl>() : nullptr;
    // The marker shows only while designing the level.
    if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
    // For these three sides the tag follows the side and replaces any text set in the scene data.
    switch (generationType) {
        case gType::Spec: generationTag = kSwatTag; break;
        case gType::Thug: generationTag = kGangsterTag; break;
        case gType::Neutral: generationTag = kNeutralTag; break;
        default: break;  // the other sides keep the designer's text
    }
}

std::string EnemySpawner::EnemyKey() const { return korvane::EnemyKey(generationType, firstGeneration); }

Transform* EnemySpawner::GenerateNewEnemy() {
    // None is a legitimate setting, so it returns quietly, unlike the failures below.
    if (firstGeneration == firstGen::None) return nullptr;
    const std::string key = EnemyKey();
    const engine::Template* original = ObjectPools::GetEnemyByType(key);
    // The pools are asked first; a miss means loading the template at the moment of spawning,
    // hence the warning.
    if (!original) {
        engine::Log::Warning("Loading enemy from Resources. It's very drastic!");
        original = engine::Resources::Load<engine::Template>(kEnemyFolder + key);
    }
    KV_FAIL_IF(!original, nullptr, "no enemy template {}{}: nothing generated at {}", kEnemyFolder, key, name());
    Transform* here = transform();
    GameObject* enemy = engine::Instantiate(original, here->position(), here->rotation());
    KV_FAIL_IF(!enemy, nullptr, "enemy {} could not be made at {}", key, name());
    if (dontSetToRespawn) {
        // Set on the copy, not on the template, so other spawners of the same key are unaffected.
        if (auto* rec = enemy->GetComponent<MainDamageReciever>()) rec->wasBornInEditor = true;
    }
    // Idle sends nothing, which leaves the enemy to begin as its template does.
    if (enemyStartsFrom == startAction::Run) enemy->SendMessage(kMakeEnemyRun);
    else if (enemyStartsFrom == startAction::Wait) enemy->SendMessage(kMakeEnemyWait);
    // Re-seated so that the agent starts on the mesh at the spawner.
    if (auto* agent = enemy->GetComponent<engine::NavMeshAgent>()) {
        agent->SetEnabled(false);
        enemy->transform()->SetPosition(here->position());
        agent->SetEnabled(true);
    } else {
        enemy->transform()->SetPosition(here->position());
    }
    return enemy->transform();
}

}  // namespace korvane
