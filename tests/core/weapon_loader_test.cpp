/*
 * Checks that a weapon id is turned into a fresh scene object through a text catalogue whose lines
 * name the templates. The id is the line's index, and the template path is the third field, split
 * by colons. The catalogue is cached after the first successful read, so tests that need their own
 * text call UseOwnResources and write the files before the first request that should succeed.
 */
#include <string>

#include "core/weapon_loader.h"
#include "engine/scene/scene_manager.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::WeaponLoader;

class WeaponLoaderTest : public kvtest::GameTest {};

TEST_F(WeaponLoaderTest, EachCopyIsANewObjectNamedExactlyLikeItsTemplate) {
    Transform* first = WeaponLoader::GetWeaponById(1);
    Transform* second = WeaponLoader::GetWeaponById(1);
    ASSERT_TRUE(first && second) << log.Dump();
    EXPECT_NE(first, second);
    // The copy carries the template's plain name with no suffix added, so code may compare weapon
    // names directly.
    EXPECT_EQ(first->name(), "USP Tactical");
    EXPECT_EQ(second->name(), "USP Tactical");
    EXPECT_EQ(first->position(), Vector3(0.0f));
    EXPECT_EQ(first->parent(), nullptr);
    // Destroying one copy must leave the other usable, as they share no scene object.
    engine::Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(second->name(), "USP Tactical");
    ASSERT_NE(WeaponLoader::GetWeaponById(0), nullptr);
    EXPECT_EQ(WeaponLoader::GetWeaponById(0)->name(), "Pistol");
}

TEST_F(WeaponLoaderTest, IdsTheCatalogueCannotMakeAreLoggedAndGiveNone) {
    UseOwnResources();
    WriteResource("Settings/WeaponLoadInfo.txt",
                  "0:Pistol:Prefabs/Weapons/Pistol\n1:Short\n2:Ghost:Prefabs/Weapons/Ghost");
    WriteResource("Prefabs/Weapons/Pistol.prefab.json", R"({"name": "Pistol"})");
    struct Case {
        int id;
        const char* error;
    };
    const Case cases[] = {
        {-1, "weapon id -1 is outside the catalogue of 3 lines"},
        {3, "weapon id 3 is outside the catalogue of 3 lines"},
        {1, "catalogue line 1 has no template field"},
        {2, "weapon 2: no template Prefabs/Weapons/Ghost"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(WeaponLoader::GetWeaponById(c.id), nullptr) << c.id;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << log.Dump();
    }
    // The faulty lines do not spoil the good one.
    EXPECT_NE(WeaponLoader::GetWeaponById(0), nullptr);
}

TEST_F(WeaponLoaderTest, TheCatalogueIsReadOnceAndKeptAcrossScenes) {
    UseOwnResources();
    // A failed read is not cached: the same id succeeds further down once the file exists.
    EXPECT_EQ(WeaponLoader::GetWeaponById(0), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no weapon catalogue Settings/WeaponLoadInfo")) << log.Dump();

    // It is read at the first request that finds it...
    WriteResource("Settings/WeaponLoadInfo.txt", "0:Pistol:Prefabs/Weapons/Pistol");
    WriteResource("Prefabs/Weapons/Pistol.prefab.json", R"({"name": "Pistol"})");
    // Knife gets a real template so that reading the catalogue again would visibly return "Knife"
    // and not just null.
    WriteResource("Prefabs/Weapons/Knife.prefab.json", R"({"name": "Knife"})");
    ASSERT_NE(WeaponLoader::GetWeaponById(0), nullptr);

    // ...and kept for the run, whatever the file says later.
    WriteResource("Settings/WeaponLoadInfo.txt", "0:Knife:Prefabs/Weapons/Knife");
    auto dir = kvtest::MakeTempDir("catalogue");
    std::ofstream(dir / "Next.scene.json") << R"({"objects": []})";
    ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "Next.scene.json"));
    EXPECT_EQ(WeaponLoader::GetWeaponById(0)->name(), "Pistol");
}

}  // namespace
