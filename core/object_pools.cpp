/*
 * Builds the level's reusable objects once in Awake and afterwards hands them out by moving them.
 * Decals and pickups sit in fixed-size rings, each with a cursor that marks the slot to try next,
 * so new requests reuse old objects instead of creating more. PlaceNewHole and DropWeapon advance
 * the cursors, while ReturnWeapon only reads them. The enemy side is a pair of static lists
 * matched by index, filled by PopulateEnemies and searched by GetEnemyByType, which finds nothing
 * until Awake has run.
 */
#include "core/object_pools.h"

#include <fmt/format.h>

#include "core/core_messages.h"
#include "core/scene_params.h"
#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/math/quaternion.h"
#include "engine/resources/text_resources.h"

namespace korvane {

using engine::GameObject;
using engine::Log;
using engine::Template;
using engine::Vector3;

namespace {
constexpr const char* kDecalTemplate = "Meshes/Misc/PistolHoleDecal";
constexpr const char* kWeaponFolder = "Prefabs/Weapons/";
constexpr const char* kEnemyFolder = "Prefabs/Enemies/";
constexpr const char* kLoadListPrefix = "Settings/EnemyLoadList";
constexpr const char* kSceneParamsObject = "_SceneParameters";
constexpr const char* kPistolName = "USP Tactical";
constexpr const char* kColtName = "Colt MK5";
constexpr const char* kGrenadeName = "GrenadeMockup";
// Out of sight below the pools object until first used.
constexpr float kHiddenDepth = 100.0f;
constexpr float kDropLift = 0.1f;

const StaticsReset kStatics{&ObjectPools::ResetStatics, StaticsLife::Scene};
}  // namespace

std::vector<std::string> ObjectPools::enemyPathList;
std::vector<const Template*> ObjectPools::enemies;

// No designer fields: everything is built at creation. Soldiers call the drops directly.
KV_REGISTER(ObjectPools) {}

// Both lists are cleared together because an index into one is used on the other.
void ObjectPools::ResetStatics() {
    enemyPathList.clear();
    enemies.clear();
}

// Worked out from where the pools object is at the time of the call: at height 2 the copies are
// made at height -98.
Vector3 ObjectPools::HiddenPosition() const { return transform()->position() - Vector3(0, kHiddenDepth, 0); }

void ObjectPools::Awake() {
    StaticsReset::SceneFilling();
    // The ring gets its 15 slots even when the decal template is missing; PlaceNewHole then passes
    // over the empty ones.
    wallHoles.assign(kWallHoles, nullptr);
    if (const Template* decal = engine::Resources::Load<Template>(kDecalTemplate)) {
        for (auto& hole : wallHoles) hole = engine::Instantiate(decal, HiddenPosition(), engine::kIdentity);
    } else {
        Log::Error(fmt::format("ObjectPools: no decal template {}", kDecalTemplate));
    }
    lastHoleId = 0;
    usps = PrepareWeaponPool(ObjectRing(kPistols), kPistolName);
    colts = PrepareWeaponPool(ObjectRing(kColts), kColtName);
    grenades = PrepareWeaponPool(ObjectRing(kGrenades), kGrenadeName);
    weaponIds.fill(0);
    PopulateEnemies();
}

// The size of the ring passed in decides how many copies are made. If the template is missing the
// ring comes back with its slots still empty, and DropWeaponId steps over those.
ObjectRing ObjectPools::PrepareWeaponPool(ObjectRing arr, const std::string& weaponName) {
    const std::string path = kWeaponFolder + weaponName;
    const Template* original = engine::Resources::Load<Template>(path);
    KV_FAIL_IF(!original, arr, "no weapon template {}: those drops do nothing", path);
    for (auto& entry : arr) {
        GameObject* go = engine::Instantiate(original, HiddenPosition(), engine::kIdentity);
        // The copy carries the plain weapon name, which for the two guns is the string GetWeaponId
        // compares with.
        if (go) go->SetName(weaponName);
        entry = go;
    }
    return arr;
}

void ObjectPools::PopulateEnemies() {
    // Cleared before the early exits, so a level without parameters or a load list does not keep
    // earlier entries.
    enemyPathList.clear();
    enemies.clear();
    GameObject* holder = GameObject::Find(kSceneParamsObject);
    scnParams = holder ? holder->GetComponent<SceneParams>() : nullptr;
    KV_FAIL_IF(!scnParams, , "no SceneParams on {}: the enemy cache stays empty", kSceneParamsObject);
    // The scene name is appended directly: a scene called "Docks" reads
    // "Settings/EnemyLoadListDocks".
    pathListFile = engine::LoadText(kLoadListPrefix + scnParams->sceneName);
    if (!pathListFile) {
        Log::Warning("There's no Enemy Load List for this level");
        enemiesToCheck.clear();
        return;
    }
    enemyPathList = engine::SplitLines(*pathListFile);
    enemies.reserve(enemyPathList.size());
    // Each line is both the lookup key and the path below the enemy folder. A blank line still
    // adds an empty entry; dropping it would shift every later template against its key.
    for (const std::string& line : enemyPathList)
        enemies.push_back(line.empty() ? nullptr : engine::Resources::Load<Template>(kEnemyFolder + line));
    enemiesToCheck = enemies;
}

const Template* ObjectPools::GetEnemyByType(std::string_view typ) {
    const Template* found = nullptr;
    // The scan does not stop at the first match. A later equal line without a template sets the
    // result back to none, which gives the same warning as an unknown key.
    for (std::size_t i = 0; i < enemyPathList.size() && i < enemies.size(); ++i)
        if (enemyPathList[i] == typ) found = enemies[i];
    if (!found) Log::Warning("Enemy type is not found in pool");
    return found;
}

void ObjectPools::PlaceNewHole(const Vector3& pos, const engine::Quaternion& rot) {
    if (wallHoles.empty()) return;
    // Brings the cursor into range before it is used as an index.
    lastHoleId %= static_cast<int>(wallHoles.size());
    if (GameObject* hole = wallHoles[lastHoleId]) hole->transform()->SetPositionAndRotation(pos, rot);
    // The cursor moves on even past an empty slot. After slot 14 it returns to 0, so the sixteenth
    // hole takes over the first decal.
    lastHoleId = ChangeToNextId(lastHoleId, static_cast<int>(wallHoles.size()));
}

void ObjectPools::DropWeapon(int id, const Vector3& pos) {
    switch (id) {
        case kDropPistol: DropWeaponId(usps, pos, id); break;
        case kDropColt: DropWeaponId(colts, pos, id); break;
        case kDropGrenade: DropWeaponId(grenades, pos, id); break;
        default: break;  // the other gun kinds have no pickups
    }
}

void ObjectPools::DropWeaponId(ObjectRing& arr, const Vector3& pos, int id) {
    const int count = static_cast<int>(arr.size());
    // The kind is also the index of its cursor, so the grenade's 9 needs the last of the ten
    // places in weaponIds.
    KV_FAIL_IF(id < 0 || id >= static_cast<int>(weaponIds.size()), , "no drop kind {}", id);
    if (count == 0) return;
    // A reference, so the position is remembered for the next drop of this kind.
    int& cursor = weaponIds[id];
    cursor %= count;
    // One pass round the ring from the cursor: the oldest pickup still lying in
    // the level moves. A taken one hangs under the player; a destroyed one is
    // stepped over, never touched.
    for (int looked = 0; looked < count; ++looked) {
        GameObject* pickup = arr[cursor];
        // Advanced before the slot is judged, so skipped slots are passed too. From cursor 4 of 5
        // with slot 4 taken, slot 0 is moved and the cursor ends at 1. If no slot will do, it
        // comes back to where it began and nothing is dropped.
        cursor = ChangeToNextId(cursor, count);
        if (!pickup || pickup->destroying() || pickup->transform()->parent()) continue;
        engine::Transform* t = pickup->transform();
        t->SetPosition(pos + Vector3(0, kDropLift, 0));
        t->SetEulerAngles({0, 90, 90});
        // The spin is about the pickup's own x axis, so it has to follow the fixed angles, which
        // would overwrite it.
        t->Rotate(Vector3(1, 0, 0), static_cast<float>(engine::Random::Range(0, 360)), engine::Space::Self);
        pickup->SendMessage(kRenew);
        return;
    }
}

// Takes the numbers GetWeaponId returns, not drop kinds: "Colt MK5" is 2 here but uses the cursor
// of drop kind 1.
engine::Transform* ObjectPools::ReturnWeapon(int id) {
    ObjectRing* ring = nullptr;
    int cursor = 0;
    switch (id) {
        case 1:
            ring = &usps;
            cursor = weaponIds[kDropPistol];
            break;
        case 2:
            ring = &colts;
            cursor = weaponIds[kDropColt];
            break;
        case 3: ring = &mp5s; break;
        case 4: ring = &tompsons; break;
        case 5: ring = &doubleGuns; break;
        case 6: ring = &spas12s; break;
        default: return nullptr;
    }
    // Also keeps the remainder below from dividing by zero.
    if (ring->empty()) return nullptr;
    // This is the slot the next drop will try first, not the one moved last.
    GameObject* go = (*ring)[cursor % ring->size()];
    return go ? go->transform() : nullptr;
}

int ObjectPools::GetWeaponId(const std::string& wName) {
    static const std::pair<const char*, int> kIds[] = {{kPistolName, 1}, {kColtName, 2},   {"Mp5", 3},
                                                       {"Tompson", 4},   {"DoubleGun", 5}, {"Spas 12", 6}};
    for (const auto& [name, id] : kIds)
        if (wName == name) return id;
    // An unknown name is logged and then treated as the pistol.
    Log::Message("there is no such weapon as " + wName);
    return 1;
}

// With limit 5, 3 gives 4 and 4 gives 0. An id already past the limit is not wrapped, so callers
// reduce theirs first.
int ObjectPools::ChangeToNextId(int id, int limit) { return id + 1 == limit ? 0 : id + 1; }

}  // namespace korvane
