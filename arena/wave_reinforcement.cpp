/*
 * Brings reinforcements into a level sector by reusing the slots of its dead enemies, so the
 * sector's list never grows here. A caller takes a key from a spawn list, picks a spawner and
 * hands both to Place, which revives a matching body or has a new enemy made in place of another
 * dead one. The position in the list and the turn among the spawners belong to the caller and are
 * passed in by reference.
 */
#include "arena/wave_reinforcement.h"

#include <optional>

#include "arena/arena_status.h"
#include "core/core_messages.h"
#include "core/level_control.h"
#include "core/object_pools.h"
#include "enemies/main_damage_reciever.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"

namespace korvane::reinforcement {

namespace {
constexpr const char* kEnemyFolder = "Prefabs/Enemies/";

// Null both for an enemy that is gone and for one without the component; callers skip either case.
MainDamageReciever* Health(const engine::Ref<engine::Transform>& enemy) {
    engine::Transform* t = enemy.TryGet();
    return t ? t->GetComponent<MainDamageReciever>() : nullptr;
}

void SendRun(engine::Transform* enemy) { enemy->gameObject()->SendMessage(kMakeEnemyRun); }
}  // namespace

std::vector<std::string> LoadList(const std::string& resource) {
    const std::optional<std::string> text = engine::LoadText(resource);
    if (!text) {
        engine::Log::Error(fmt::format("no spawn list {}: no reinforcements", resource));
        return {};
    }
    return engine::Split(*text, '\n');
}

engine::Transform* GenerateNewEnemy(const std::string& key, engine::Transform* spawner, bool reseatAgent) {
    KV_FAIL_IF(spawner == nullptr, nullptr, "no spawner for a reinforcement of {}", key);
    // The pool's template comes first; the resource folder is only the fallback for a key the pool
    // does not know.
    const engine::Template* original = ObjectPools::GetEnemyByType(key);
    if (original == nullptr) {
        engine::Log::Warning("Loading enemy from Resources. It's very drastic!");
        original = engine::Resources::Load<engine::Template>(kEnemyFolder + key);
    }
    if (original == nullptr) {
        engine::Log::Warning("Can't spawn enemy. Check spawn list");
        return nullptr;
    }
    engine::GameObject* enemy = engine::Instantiate(original, spawner->position(), spawner->rotation());
    if (enemy == nullptr) return nullptr;
    if (reseatAgent) {
        auto* agent = enemy->GetComponent<engine::NavMeshAgent>();
        // The agent is off while the position is set again, so that it starts afresh from the
        // spawner's spot when it is enabled.
        if (agent) agent->SetEnabled(false);
        enemy->transform()->SetPosition(spawner->position());
        if (agent) agent->SetEnabled(true);
    }
    return enemy->transform();
}

// Looks for a ready body of the same key through the whole list before replacing another kind.
// With slots A (ready), B (alive), C (ready), key C revives slot 2, while key D replaces slot 2,
// the last ready one seen.
void Place(LevelControl& level, const std::string& key, engine::Transform* spawner, const Rules& rules,
           const Generate& generate) {
    KV_FAIL_IF(spawner == nullptr, , "no spawner for a reinforcement of {}", key);
    std::optional<std::size_t> replace;
    for (std::size_t i = 0; i < level.enemiesOnSector.size(); ++i) {
        MainDamageReciever* rec = Health(level.enemiesOnSector[i]);
        if (rec == nullptr || !rec->readyToRespawn) continue;
        if (rec->respawnPath != key) {
            replace = i;
            continue;
        }
        engine::Transform* enemy = level.enemiesOnSector[i].get();
        // Moved before the revive message, so the enemy comes back to life at the spawner and not
        // where it fell.
        enemy->SetPositionAndRotation(spawner->position(), spawner->rotation());
        enemy->gameObject()->SendMessage(kMainRevive);
        if (rules.multiplyers) enemy->gameObject()->SendMessage(kApplyMultiplyers, ArenaStatus::GetMultiplyers());
        // A revived enemy is already in the list, so AfterMaking and AfterPlacing come to the same
        // here.
        if (rules.run != Run::Never) SendRun(enemy);
        return;
    }
    // A reinforcement only ever takes the place of a dead enemy: with none
    // waiting in this sector's list, this line brings nobody.
    if (!replace) {
        engine::Log::Message(fmt::format("no dead enemy in the sector for the reinforcement {}", key));
        return;
    }
    // The new enemy is made before the old one is destroyed: if that fails, the dead body keeps
    // its slot for a later try. The slot index is held across the call, so generate must not
    // shorten the list.
    engine::Transform* fresh = generate(key);
    if (fresh == nullptr) return;
    if (rules.multiplyers) fresh->gameObject()->SendMessage(kApplyMultiplyers, ArenaStatus::GetMultiplyers());
    if (rules.run == Run::AfterMaking) SendRun(fresh);
    if (engine::Transform* old = level.enemiesOnSector[*replace].get()) engine::Destroy(old->gameObject());
    level.enemiesOnSector[*replace] = fresh;
    if (rules.run == Run::AfterPlacing) SendRun(fresh);
}

// A missing level, an empty list and enemies that are gone all count as dead; one living enemy is
// enough for a no.
bool AllEnemiesAreDead(const LevelControl* level) {
    if (level == nullptr) return true;
    for (const auto& enemy : level->enemiesOnSector) {
        const MainDamageReciever* rec = Health(enemy);
        if (rec != nullptr && !rec->dead) return false;
    }
    return true;
}

std::optional<std::string> TakeLine(const std::vector<std::string>& list, int& next, std::string_view owner) {
    KV_FAIL_IF(next < 0 || next >= static_cast<int>(list.size()), std::nullopt, "{}: no list line {} to reinforce from",
               owner, next);
    // Moves on only after a successful read: with three lines and next at 2 it returns the third
    // and leaves 3, and the call after that returns nothing and leaves next alone.
    return list[static_cast<std::size_t>(next++)];
}

engine::Transform* SpawnerAt(const std::vector<engine::Ref<engine::Transform>>& spawners, int index) {
    if (index < 0 || index >= static_cast<int>(spawners.size())) return nullptr;
    return spawners[static_cast<std::size_t>(index)].TryGet();
}

// Wraps round to the first: with a count of 3, last goes 0, 1, 2, 0. With a count of 0 it ends at
// 0, which SpawnerAt answers with null.
void NextInTurn(int& last, std::size_t count) {
    last += 1;
    if (last >= static_cast<int>(count)) last = 0;
}

}  // namespace korvane::reinforcement
