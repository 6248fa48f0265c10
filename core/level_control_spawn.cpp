// The level controller's enemy generation, respawn policies and revival
// points. Dead enemies are never destroyed: a policy moves them to a spawner
// of their side out of the camera's view and revives them.
#include <fmt/format.h>

#include "core/core_messages.h"
#include "core/enemy_spawner.h"
#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "engine/base/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/renderer.h"

namespace korvane {

using engine::GameObject;
using engine::Log;
using engine::Transform;
using engine::Vector2;

namespace {

// Accepts null, so callers can pass a list entry whose enemy is gone.
MainDamageReciever* HealthOf(Transform* enemy) { return enemy ? enemy->GetComponent<MainDamageReciever>() : nullptr; }

// A missing enemy, or one without a damage receiver, is not ready.
bool ReadyToRespawn(Transform* enemy) {
    MainDamageReciever* rec = HealthOf(enemy);
    return rec && rec->readyToRespawn;
}

void SetAgentEnabled(Transform* enemy, bool enabled) {
    if (auto* agent = enemy->GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(enabled);
}

}  // namespace

// Creates the sector's first enemies in two passes: the first adds up the limits, the second fills
// a list of that size. Limits of 3 and 2 give five slots, 0 to 2 for the first spawner and 3 to 4
// for the second. The old list is dropped without destroying its enemies, so ForceLoad calls
// DestroyLastSector first.
void LevelControl::GenerateEnemies() {
    std::vector<EnemySpawner*> taken;
    int total = 0;
    for (auto& s : spawners) {
        EnemySpawner* spawner = s ? s->GetComponent<EnemySpawner>() : nullptr;
        if (!spawner || spawner->firstGeneration == firstGen::None) continue;
        taken.push_back(spawner);
        // A negative limit counts as 0, and the creation loop likewise runs no times for it, so
        // the total matches the slots filled.
        total += std::max(spawner->generationLimit, 0);
    }
    maxEnemiesInSector = total;
    enemiesOnSector.assign(total, nullptr);
    int index = 0;
    for (std::size_t k = 0; k < taken.size(); ++k) {
        for (int n = 0; n < taken[k]->generationLimit; ++n) {
            Transform* enemy = taken[k]->GenerateNewEnemy();
            if (enemy) {
                if (MainDamageReciever* rec = HealthOf(enemy)) rec->levelControl = this;
                // k counts the spawners taken, not the enemies: two enemies from the same spawner
                // get the same number.
                enemy->gameObject()->SetName(fmt::format("{} no {}", enemy->gameObject()->name(), k));
            }
            // A failed generation still uses up its slot and leaves null there. The loops over
            // this list test for that.
            enemiesOnSector[index] = enemy;
            index = ChangeToNextId(index, maxEnemiesInSector);
        }
    }
}

// The common end of both runtime generators: it sends the multipliers if there are any, links the
// enemy back to this controller and adds it to the sector's list. A null enemy changes nothing.
Transform* LevelControl::Adopt(Transform* enemy, const Vector2* mult) {
    if (!enemy) return nullptr;
    if (mult) enemy->gameObject()->SendMessage(kApplyMultiplyers, *mult);
    if (MainDamageReciever* rec = HealthOf(enemy)) rec->levelControl = this;
    enemiesOnSector = LevelUtils::AddToBuiltIn<engine::Ref<Transform>>(enemy, enemiesOnSector);
    return enemy;
}

// Null comes back both when the place has no EnemySpawner and when the spawner produces no enemy.
Transform* LevelControl::GenerateEnemyAtRuntime(Transform* mSpawner) {
    EnemySpawner* spawner = mSpawner ? mSpawner->GetComponent<EnemySpawner>() : nullptr;
    KV_FAIL_IF(!spawner, nullptr, "no EnemySpawner to generate at");
    return Adopt(spawner->GenerateNewEnemy(), nullptr);
}

Transform* LevelControl::GenerateEnemyAtRuntime(Transform* mSpawner, const Vector2& mult) {
    EnemySpawner* spawner = mSpawner ? mSpawner->GetComponent<EnemySpawner>() : nullptr;
    KV_FAIL_IF(!spawner, nullptr, "no EnemySpawner to generate at");
    return Adopt(spawner->GenerateNewEnemy(), &mult);
}

// The timer restarts only in the revival methods, so it keeps running while nobody is waiting.
// With respawnTime at 10 and a first death at 25 seconds, the next call already tries a revival;
// after that at least 10 more seconds must pass.
void LevelControl::SpawnByRandom() {
    if (respawnTimer.Seconds() > respawnTime && enemiesWaitingForRespawn > 0) FindEnemyToRespawn();
}

// The same gate as SpawnByRandom, but everyone who is ready comes back in one go.
void LevelControl::BurstSpawn() {
    if (respawnTimer.Seconds() > respawnTime && enemiesWaitingForRespawn > 0) ReviveAllDead();
}

// Dead enemies come back only through ManualPlaceEnemies.
void LevelControl::ManualSpawn() {}

// The enemy is moved before the revive message, so it wakes at the new place. The waiting count
// drops only when a revival point was found, and so stays in step with the enemies still down.
bool LevelControl::ReviveAtBestSpawner(Transform* enemy) {
    Transform* spawner = FindBestSpawnerOfType(enemy->gameObject()->tag());
    if (!spawner) return false;
    enemy->SetPositionAndRotation(spawner->position(), spawner->rotation());
    enemy->gameObject()->SendMessage(kMainRevive);
    --enemiesWaitingForRespawn;
    return true;
}

// Tries one enemy per call, the first in list order that is ready and whose body is out of view.
// The timer is reset up front, so a call that finds nobody also waits the full time before the
// next try.
void LevelControl::FindEnemyToRespawn() {
    respawnTimer.Reset();
    for (auto& e : enemiesOnSector) {
        Transform* enemy = e.get();
        // The readiness test comes first because it rejects null, which the visibility test's
        // argument would dereference.
        if (!ReadyToRespawn(enemy) || IsVisibleByCamera(playerCamera.get(), enemy->gameObject())) continue;
        ReviveAtBestSpawner(enemy);
        return;
    }
}

// Makes no visibility test, so bodies in plain view are moved and revived as well.
void LevelControl::ReviveAllDead() {
    respawnTimer.Reset();
    // A copy: a revival handler may change the list.
    const TransformList enemies = enemiesOnSector;
    for (auto& e : enemies)
        if (Transform* enemy = e.get(); ReadyToRespawn(enemy)) ReviveAtBestSpawner(enemy);
}

bool LevelControl::IsVisibleByCamera(engine::Camera* cam, GameObject* go) {
    // Without a camera or a body to test, the enemy counts as seen and stays down.
    KV_FAIL_IF(!cam || !go, true, "no camera or enemy for the visibility test");
    // Cleared first, so that a mesh found for an earlier enemy can't stand in for this one.
    skinnedMesh = nullptr;
    for (auto* mesh : go->GetComponentsInChildren<engine::SkinnedMeshRenderer>())
        if (mesh->isActiveAndEnabled()) {
            skinnedMesh = mesh;
            break;
        }
    KV_FAIL_IF(!skinnedMesh, true, "{} has no active skinned mesh to test against the view", go->name());
    // Walls do not hide an enemy: the frustum alone decides.
    const auto planes = engine::GeometryUtility::CalculateFrustumPlanes(cam);
    return engine::GeometryUtility::TestPlanesAABB(planes, skinnedMesh->bounds());
}

// Picks a revival point for the tag's side, either the farthest from the player or the next in
// turn, as spawnByFurtherSpawner says. Null means the side has no spawner to offer.
Transform* LevelControl::FindBestSpawnerOfType(std::string_view eTag) {
    if (eTag == kSwatTag) spawnerOfType = specSpawners;
    else if (eTag == kNeutralActiveTag || eTag == kNeutralTag) spawnerOfType = neutralSpawners;
    else spawnerOfType = thugSpawners;
    const int count = static_cast<int>(spawnerOfType.size());
    if (count == 0) {
        Log::Warning("Can't copy array. May Be it's empty");
        return nullptr;
    }
    // With one spawner there is nothing to choose, so neither lastSpawner nor the cursor moves.
    if (count == 1) return spawnerOfType[0].get();
    if (spawnByFurtherSpawner) {
        GameObject* p = player.get();
        KV_FAIL_IF(!p, spawnerOfType[0].get(), "no player to measure spawner distances from");
        const engine::Vector3 from = p->transform()->position();
        // From index 1 on, the spawner used last is passed over, which makes the choice alternate.
        // At distances 10, 30 and 20 the first call returns index 1; the second skips it and
        // returns index 2; the third returns index 1 again.
        Transform* candidate = spawnerOfType[0].get();
        for (int i = 1; i < count; ++i) {
            Transform* other = spawnerOfType[i].get();
            if (!other || other == lastSpawner.get()) continue;
            if (!candidate || glm::distance(from, candidate->position()) < glm::distance(from, other->position()))
                candidate = other;
        }
        lastSpawner = candidate;
        return candidate;
    }
    // The cursor is shared by the three lists: bring it into this one first.
    lastSpawnerId = ((lastSpawnerId % count) + count) % count;
    // The step above has put the cursor in range: a 5 left by a longer list becomes 2 in a list of
    // three, and -1 would also become 2.
    lastSpawner = spawnerOfType[lastSpawnerId];
    lastSpawnerId = ChangeToNextId(lastSpawnerId, count);
    return lastSpawner.get();
}

// A null spawner is turned away by the check in the list version.
void LevelControl::ManualPlaceEnemies(Transform* spawner) { ManualPlaceEnemies(TransformList{spawner}); }

// Puts one enemy at each place, taking first those ready to respawn, then others of the same side,
// then new ones. For three places with one ready and one other enemy, the third is generated.
void LevelControl::ManualPlaceEnemies(const TransformList& places) {
    KV_FAIL_IF(places.empty() || !places[0], , "ManualPlaceEnemies without spawners");
    // With no enemies listed, each place creates its own through its spawner, and no one has to be
    // moved.
    if (enemiesOnSector.empty()) {
        for (auto& place : places) GenerateEnemyAtRuntime(place.get());
        return;
    }
    EnemySpawner* first = places[0]->GetComponent<EnemySpawner>();
    KV_FAIL_IF(!first, , "{} has no EnemySpawner", places[0]->gameObject()->name());
    // The first place decides the side for all of them; the tags of the other places are not read.
    const std::string side = first->generationTag;
    std::size_t need = places.size();
    TransformList chosen, reserve;
    for (auto& e : enemiesOnSector) {
        if (need == 0) break;
        Transform* enemy = e.get();
        if (!enemy || enemy->gameObject()->tag() != side) continue;
        if (ReadyToRespawn(enemy)) {
            chosen.push_back(enemy);
            // Lowered here because this method sends the revive message itself and does not go
            // through ReviveAtBestSpawner, which otherwise does the counting.
            --enemiesWaitingForRespawn;
            --need;
        } else {
            // Not ready to respawn, so held back until the ready ones have been counted.
            reserve.push_back(enemy);
        }
    }
    for (std::size_t r = 0; need > 0 && r < reserve.size(); ++r, --need) chosen.push_back(reserve[r]);
    // Each generated enemy is added to enemiesOnSector, which replaces that list, so this has to
    // wait until the walk over it is finished. All are created at the first place and moved to
    // their own below.
    for (; need > 0; --need)
        if (Transform* fresh = GenerateEnemyAtRuntime(places[0].get())) chosen.push_back(fresh);
    // Fewer enemies than places only when generation failed: the last places stay empty.
    for (std::size_t j = 0; j < chosen.size() && j < places.size(); ++j) {
        Transform* enemy = chosen[j].get();
        Transform* place = places[j].get();
        if (!enemy || !place) continue;
        // The agent stays off: the enemy's revival turns it on.
        SetAgentEnabled(enemy, false);
        enemy->SetPositionAndRotation(place->position(), place->rotation());
        enemy->gameObject()->SendMessage(kMainRevive);
    }
}

// Adds a new enemy at each place, with the multipliers, even if dead ones are waiting. A place
// that yields no enemy does not stop the rest.
void LevelControl::GenerateEnemiesForArena(const TransformList& places, const Vector2& mult) {
    for (auto& place : places) GenerateEnemyAtRuntime(place.get(), mult);
}

}  // namespace korvane
