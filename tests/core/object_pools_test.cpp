/*
 * Builds the object pools in a small scene and checks how their rings of pickups and wall decals
 * are filled, handed out and reused, and how enemy templates are looked up by key. MakePools sets
 * up the scene parameters first and the pools second, because the pools read the parameters while
 * being created. The enemy lists are static and shared by all tests here, so some tests fill them
 * directly, and others check that a scene change or a failed load leaves nothing behind.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/enemy_types.h"
#include "core/object_pools.h"
#include "core/scene_params.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_manager.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::ObjectPools;
using korvane::ObjectRing;

const Vector3 kPoolsAt{0, 5, 0};
// Unused pickups and decals wait 100 units below the pools, here at (0, -95, 0).
const Vector3 kHidden = kPoolsAt - Vector3(0, 100, 0);

class ObjectPoolsTest : public kvtest::GameTest {
protected:
    // The scene name selects the enemy load list: "Docks" reads Settings/EnemyLoadListDocks.
    ObjectPools* MakePools(const std::string& sceneName = "Yard") {
        // Filled before its creation step, as a scene load would.
        GameObject* holder = Create("_SceneParameters");
        holder->SetActive(false);
        auto* params = holder->AddComponent<korvane::SceneParams>();
        params->sceneName = sceneName;
        params->sectorModules = {Create("Sector0")};
        holder->SetActive(true);
        GameObject* global = Create("_global");
        // The position must be set before the component is added, since the pools place their
        // hidden objects relative to it during creation.
        global->transform()->SetPosition(kPoolsAt);
        auto* pools = global->AddComponent<ObjectPools>();
        // The counters go on after the pools have filled their rings, so they count only the
        // renewals caused by later drops. A ring slot may be empty when its template was not
        // found.
        for (ObjectRing* ring : {&pools->usps, &pools->colts, &pools->grenades})
            for (auto& pickup : *ring)
                if (pickup) pickup->AddComponent<kvtest::RenewCounter>();
        return pools;
    }
    // Needs a pickup from one of the three rings that MakePools equips with a counter.
    static int Renewed(GameObject* go) { return go->GetComponent<kvtest::RenewCounter>()->renewed; }
    // A dropped pickup rests 0.1 above the requested spot, so a drop at (7, 0, 7) lies at (7, 0.1,
    // 7).
    static bool LiesAt(GameObject* go, const Vector3& drop) {
        return glm::distance(go->transform()->position(), drop + Vector3(0, 0.1f, 0)) < 1e-4f;
    }
};

TEST_F(ObjectPoolsTest, CreationHidesEveryPickupAndDecalBelowThePoolsNamedAfterItsTemplate) {
    ObjectPools* pools = MakePools();
    ASSERT_EQ(pools->wallHoles.size(), 15u);
    EXPECT_EQ(pools->usps.size(), 5u);
    EXPECT_EQ(pools->colts.size(), 5u);
    EXPECT_EQ(pools->grenades.size(), 3u);
    EXPECT_TRUE(pools->mp5s.empty() && pools->spas12s.empty());
    for (const auto& [ring, name] : std::vector<std::pair<ObjectRing*, std::string>>{
             {&pools->usps, "USP Tactical"}, {&pools->colts, "Colt MK5"}, {&pools->grenades, "GrenadeMockup"}})
        for (auto& pickup : *ring) {
            EXPECT_EQ(pickup->name(), name);
            // A pickup without a parent is free. The pools treat one that hangs under another
            // object as taken, so pickups must not be parented to the pools themselves.
            EXPECT_EQ(pickup->transform()->parent(), nullptr);
            EXPECT_EQ(pickup->transform()->position(), kHidden);
        }
    EXPECT_EQ(pools->wallHoles[14]->transform()->position(), kHidden);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u) << log.Dump();
}

TEST_F(ObjectPoolsTest, DropsMoveTheOldestLyingPickupRoundTheRing) {
    ObjectPools* pools = MakePools();
    const Vector3 spots[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    // Drop i lands in slot i % 3, so the fourth drop, i = 3, comes back to slot 0.
    for (const Vector3& at : spots) pools->DropWeapon(ObjectPools::kDropGrenade, at);
    // Three mockups for four drops: the first one moved on to the fourth spot.
    EXPECT_TRUE(LiesAt(pools->grenades[0], spots[3]));
    EXPECT_TRUE(LiesAt(pools->grenades[1], spots[1]));
    EXPECT_TRUE(LiesAt(pools->grenades[2], spots[2]));
    EXPECT_EQ(Renewed(pools->grenades[0]), 2);
    EXPECT_EQ(Renewed(pools->grenades[1]), 1);
    // Laid on its side at (0, 90, 90), then spun about its own X axis only.
    const Vector3 side = Euler(0, 90, 90) * Vector3(1, 0, 0);
    // Spinning about the pickup's own X axis leaves its right vector where it was, so this check
    // holds for whatever angle the spin had.
    EXPECT_LT(glm::distance(pools->grenades[1]->transform()->right(), side), 1e-4f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(ObjectPoolsTest, TakenAndDestroyedPickupsAreSteppedOver) {
    ObjectPools* pools = MakePools();
    GameObject* holder = Create("WeaponHolder");
    // Slot 1 counts as taken through its parent, while slot 0 becomes an empty reference once the
    // destruction is carried out in the next frame.
    pools->usps[1]->transform()->SetParent(holder->transform());
    engine::Destroy(pools->usps[0]);
    Frames(1);
    ASSERT_FALSE(pools->usps[0]);

    pools->DropWeapon(ObjectPools::kDropPistol, {7, 0, 7});
    EXPECT_TRUE(LiesAt(pools->usps[2], {7, 0, 7}));
    // The search began at slot 0, stepped over 0 and 1, used 2 and left the ring position at 3.
    // ReturnWeapon then continues from there and gives slot 3.
    EXPECT_EQ(pools->weaponIds[ObjectPools::kDropPistol], 3);
    EXPECT_EQ(pools->usps[1]->transform()->parent(), holder->transform());
    EXPECT_EQ(pools->ReturnWeapon(1), pools->usps[3]->transform());

    // Nothing free at all: nothing drops, nothing breaks.
    for (int i = 2; i < 5; ++i) pools->usps[i]->transform()->SetParent(holder->transform());
    pools->DropWeapon(ObjectPools::kDropPistol, {9, 0, 9});
    // Starts at 1 because slot 0 no longer refers to an object.
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(LiesAt(pools->usps[i], {9, 0, 9}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

TEST_F(ObjectPoolsTest, KindsWithoutPickupsDropNothing) {
    ObjectPools* pools = MakePools();
    // Covers kinds that have no pickups to drop as well as numbers outside the range, on both
    // sides.
    for (int kind : {2, 3, 4, 5, 7, -1, 42}) pools->DropWeapon(kind, {1, 1, 1});
    for (ObjectRing* ring : {&pools->usps, &pools->colts, &pools->grenades})
        for (auto& pickup : *ring) EXPECT_EQ(pickup->transform()->position(), kHidden);
    EXPECT_EQ(pools->ReturnWeapon(3), nullptr);
    EXPECT_EQ(pools->ReturnWeapon(0), nullptr);
}

TEST_F(ObjectPoolsTest, TheDecalRingWrapsAfterFifteenHoles) {
    ObjectPools* pools = MakePools();
    for (int i = 0; i < 16; ++i) pools->PlaceNewHole({float(i), 2, 0}, Euler(0, float(i), 0));
    // Hole 15 goes to slot 15 % 15 = 0 and replaces hole 0, while slot 1 still shows hole 1.
    // lastHoleId is the slot to be used next.
    EXPECT_EQ(pools->wallHoles[0]->transform()->position(), Vector3(15, 2, 0));
    EXPECT_EQ(pools->wallHoles[1]->transform()->position(), Vector3(1, 2, 0));
    EXPECT_EQ(pools->lastHoleId, 1);
}

TEST_F(ObjectPoolsTest, TheLastEqualLineOfTheLoadListWins) {
    auto a = Template::FromJson({{"name", "A"}});
    auto b = Template::FromJson({{"name", "B"}});
    // Line i of the load list belongs to template i, so both vectors must have the same length.
    struct Case {
        std::vector<std::string> lines;
        std::vector<const Template*> templates;
        const Template* want;
    };
    const Case cases[] = {
        {{"Thug/ShotgunGuy", "Special/Rifle", "Thug/ShotgunGuy"}, {a.get(), b.get(), b.get()}, b.get()},
        {{"Thug/ShotgunGuy", "Thug/ShotgunGuy"}, {a.get(), nullptr}, nullptr},  // the later line has no template
        {{"Thug/ShotgunGuy\r"}, {a.get()}, nullptr},                            // a "\r" spoils the key
        {{"Special/Rifle", ""}, {a.get(), nullptr}, nullptr},
    };
    for (const Case& c : cases) {
        // The lookup works on the static lists alone, so the cases need no pools object.
        ObjectPools::enemyPathList = c.lines;
        ObjectPools::enemies = c.templates;
        log.Clear();
        EXPECT_EQ(ObjectPools::GetEnemyByType("Thug/ShotgunGuy"), c.want) << c.lines.size();
        // A matching line with a null template gives the same warning as a key that is not in the
        // list, so callers see one kind of failure.
        EXPECT_EQ(log.Count(LogLevel::Warning, "Enemy type is not found in pool"), c.want ? 0u : 1u);
    }
}

TEST_F(ObjectPoolsTest, TheLoadListNamesTemplatesUnderPrefabsEnemies) {
    UseOwnResources();
    // Three names and a closing line end split into four lines. Special/Ghost gets no prefab, so
    // its slot holds null, and the slots after it keep their places.
    WriteResource("Settings/EnemyLoadListDocks.txt", "Thug/ShotgunGuy\nSpecial/Ghost\nSpecial/GromHeavy\n");
    WriteResource("Prefabs/Enemies/Thug/ShotgunGuy.prefab.json", R"({"name": "ShotgunGuy"})");
    WriteResource("Prefabs/Enemies/Special/GromHeavy.prefab.json", R"({"name": "GromHeavy"})");
    MakePools("Docks");
    // The final line end leaves an empty last line with no template.
    ASSERT_EQ(ObjectPools::enemies.size(), 4u);
    EXPECT_EQ(ObjectPools::enemies[3], nullptr);
    ASSERT_NE(ObjectPools::GetEnemyByType("Special/GromHeavy"), nullptr);
    EXPECT_EQ(ObjectPools::GetEnemyByType("Special/GromHeavy")->name(), "GromHeavy");
    EXPECT_EQ(ObjectPools::GetEnemyByType("Thug/ShotgunGuy")->name(), "ShotgunGuy");
    EXPECT_EQ(ObjectPools::GetEnemyByType("Special/Ghost"), nullptr);
    // A spawner's key names its side's folder: the special forces' is "Special".
    EXPECT_EQ(korvane::EnemyKey(korvane::gType::Spec, korvane::firstGen::GromHeavy), "Special/GromHeavy");
    EXPECT_EQ(korvane::EnemyKey(korvane::gType::Thug, korvane::firstGen::ShotgunGuy), "Thug/ShotgunGuy");
}

TEST_F(ObjectPoolsTest, AMissingLoadListLeavesTheCacheEmpty) {
    // Filling the static lists first gives the final checks meaning: nothing of Yard may survive
    // the reset and the failed load.
    MakePools("Yard");
    ASSERT_FALSE(ObjectPools::enemies.empty());
    Engine::Get().Reset();
    log.Clear();
    MakePools("NoSuchLevel");
    EXPECT_EQ(log.Count(LogLevel::Warning, "There's no Enemy Load List for this level"), 1u) << log.Dump();
    EXPECT_TRUE(ObjectPools::enemies.empty());
    EXPECT_EQ(ObjectPools::GetEnemyByType("Thug/ShotgunGuy"), nullptr);
}

TEST_F(ObjectPoolsTest, ALevelsTemplatesDoNotOutliveItsScene) {
    MakePools("Yard");
    ASSERT_NE(ObjectPools::GetEnemyByType("Thug/ShotgunGuy"), nullptr);
    auto dir = kvtest::MakeTempDir("pools");
    // The new scene has no pools that could refill or overwrite the lists, so the scene change
    // itself must empty them.
    std::ofstream(dir / "Bare.scene.json") << R"({"objects": [{"name": "_global"}]})";
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "Bare.scene.json"));
    EXPECT_TRUE(ObjectPools::enemyPathList.empty());
    EXPECT_EQ(ObjectPools::GetEnemyByType("Thug/ShotgunGuy"), nullptr);
}

TEST_F(ObjectPoolsTest, MissingTemplatesAndParametersAreLoggedAndLeaveEmptyRings) {
    // No resource is written after this call, so the template lookups fail, and with no
    // _SceneParameters object the parameters are absent too.
    UseOwnResources();
    GameObject* global = Create("_global");
    auto* pools = global->AddComponent<ObjectPools>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no decal template Meshes/Misc/PistolHoleDecal")) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no weapon template Prefabs/Weapons/USP Tactical"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no SceneParams on _SceneParameters"));
    // With empty rings these calls must return without indexing or dividing by a ring size of
    // zero.
    pools->DropWeapon(ObjectPools::kDropPistol, {1, 0, 1});
    pools->PlaceNewHole({1, 0, 1}, kIdentity);
    EXPECT_EQ(pools->ReturnWeapon(1), nullptr);
}

}  // namespace
