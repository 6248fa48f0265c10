/*
 * Places enemies when the player enters, then switches its own object off so that it fires once.
 * complexGeneration picks the way: through the LevelControl that Start looked up, with all three
 * lists, or directly at the spawners of the first list, which needs no controller.
 */
#include "levels/spawn_trigger.h"

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "levels/trigger_volume.h"

namespace korvane {

namespace {
constexpr const char* kGlobalObject = "_global";
}  // namespace

KV_REGISTER(SpawnTrigger) {
    t.Field("complexGeneration", &SpawnTrigger::complexGeneration)
        .Field("destroyLastGeneration", &SpawnTrigger::destroyLastGeneration)
        .Field("saveLastGeneration", &SpawnTrigger::saveLastGeneration)
        .Field("spawners", &SpawnTrigger::spawners)
        .Field("spawners2", &SpawnTrigger::spawners2)
        .Field("spawners3", &SpawnTrigger::spawners3);
}

void SpawnTrigger::Start() {
    engine::GameObject* global = engine::GameObject::Find(kGlobalObject);
    levelControl = global ? global->GetComponent<LevelControl>() : nullptr;
    KV_WARN_IF(!levelControl, "spawn trigger {} finds no LevelControl on {}", name(), kGlobalObject);
}

void SpawnTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!trigger_volume::IsPlayer(other)) return;
    if (complexGeneration) GenerateByLevelControl();
    else SimpleGeneration();
}

void SpawnTrigger::GenerateByLevelControl() {
    LevelControl* level = levelControl.TryGet();
    KV_WARN_IF(!level, "spawn trigger {}: no level controller to place enemies", name());
    // The earlier enemies are dealt with before new ones are placed; destroying all of them
    // afterwards would take the new ones too.
    if (level && destroyLastGeneration) level->DestroyAllEnemies();
    if (level && saveLastGeneration) level->CleanEnemyArray();
    // One call for each list that has entries: with 4, 0 and 2 spawners, ManualPlaceEnemies runs
    // twice.
    for (const TransformList* list : {&spawners, &spawners2, &spawners3})
        if (level && !list->empty()) level->ManualPlaceEnemies(*list);
    // Also reached without a level controller: the trigger is then used up with nothing placed.
    gameObject()->SetActive(false);
}

void SpawnTrigger::SimpleGeneration() {
    trigger_volume::GenerateAtEach(spawners, *this);
    gameObject()->SetActive(false);
}

}  // namespace korvane
