// A small story level through the game's loop: enemies stand at their
// spawners, a killed one comes back out of the camera's view while a killed
// one in plain sight stays down, and walking into the checkpoint portal
// switches the sector, saves and tells the player so.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/global.h"
#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "engine/base/strings.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "interface/in_game_gui.h"
#include "player/weapon_controller.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::InGameGUI;
using korvane::LevelControl;
using korvane::MainDamageReciever;

// The player's legs for this level: straight ahead at walking pace once told to go.
class DepotWalker : public Component {
    KV_COMPONENT(DepotWalker, Component)
public:
    bool walking = false;
    float stopAtZ = 12;
    void Update() override {
        if (!walking || transform()->position().z >= stopAtZ) return;
        GetComponent<CharacterController>()->Move(Vector3(0, 0, 3) * Time::deltaTime());
    }
};
KV_REGISTER(DepotWalker) {}

class DepotTest : public kvtest::GameTest {
protected:
    static constexpr int kBuildIndex = 3;

    LevelControl* Level() { return GameObject::Find("_global")->GetComponent<LevelControl>(); }
    // Where each enemy of the sector stands and whether it is up, as a player sees them.
    std::vector<std::string> Enemies() {
        std::vector<std::string> out;
        for (auto& e : Level()->enemiesOnSector) {
            if (!e) {
                out.push_back("gone");
                continue;
            }
            const Vector3 p = e->position();
            const bool dead = e->GetComponent<MainDamageReciever>()->dead;
            out.push_back(
                fmt::format("{} at ({:.0f}, {:.0f}) {}", kvtest::WithoutInstanceId(e->gameObject()->name()), p.x,
                            p.z, dead ? "down" : "up"));
        }
        return out;
    }
    static void Kill(Transform* enemy) { enemy->GetComponent<MainDamageReciever>()->Hurt(500); }
};

TEST_F(DepotTest, EnemiesComeBackOutOfSightAndThePortalMovesThePlayerOn) {
    ASSERT_TRUE(SceneManager::LoadSceneFile(kvtest::DataDir() / "scenes/depot.scene.json", kBuildIndex)) << log.Dump();
    GameObject::Find("Player")->AddComponent<DepotWalker>();
    Frames(1);

    // The start kit and the level's caps are in the player's hands.
    const auto* weapons = LevelControl::playerWeapon.get();
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(weapons->mm42, 12);
    EXPECT_EQ(weapons->maximumBullets.pistolBullets, 45);
    EXPECT_EQ(korvane::Global::damRec.get(), LevelControl::playerDamage.get());
    EXPECT_EQ(korvane::Global::gameGUI.get(), LevelControl::gameGui.get());
    EXPECT_EQ(Prefs::GetInt("LastPlayedLevel", -1), kBuildIndex);
    EXPECT_TRUE(log.Contains("spec spawners on map: 1 | thug spawners on map: 2 | neutral spawners on map: 0"));
    EXPECT_EQ(Enemies(),
              (std::vector<std::string>{"GromHeavy(Clone) no 0 at (0, 25) up", "ShotgunGuy(Clone) no 1 at (0, -20) up",
                                        "ShotgunGuy(Clone) no 1 at (0, -20) up"}));

    // One down in front of the camera, one behind it.
    Ref<Transform> inSight = Level()->enemiesOnSector[0];
    Transform* behind = Level()->enemiesOnSector[1].get();
    Kill(inSight);
    Kill(behind);
    behind->SetPosition({3, 0, -6});  // the body fell somewhere else
    Seconds(3);
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 2);
    EXPECT_EQ(Enemies()[1], "ShotgunGuy(Clone) no 1 at (3, -6) down");

    // After the ten-second interval only the one the camera can't see comes
    // back, at the thug spawner farthest from the player.
    Seconds(7.5f);
    EXPECT_EQ(Enemies(), (std::vector<std::string>{"GromHeavy(Clone) no 0 at (0, 25) down",
                                                   "ShotgunGuy(Clone) no 1 at (0, -20) up",
                                                   "ShotgunGuy(Clone) no 1 at (0, -20) up"}));
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 1);

    // Into the portal: the old sector's enemies go, the hall's thug stands at his post.
    GameObject::Find("Player")->GetComponent<DepotWalker>()->walking = true;
    Seconds(4.5f);
    EXPECT_EQ(Level()->currentSector, 1);
    EXPECT_FALSE(GameObject::Find("Sector0"));  // inactive now
    EXPECT_TRUE(GameObject::Find("Sector1"));
    EXPECT_EQ(Enemies(), (std::vector<std::string>{"ShotgunGuy(Clone) no 0 at (5, 45) up"}));
    EXPECT_FALSE(inSight);
    EXPECT_EQ(Level()->SpawnMethodName(), "BurstSpawn");
    EXPECT_EQ(Level()->respawnTime, 40);

    const InGameGUI* gui = LevelControl::gameGui.get();
    // The tests' English table has the code.
    EXPECT_EQ(gui->logMessageGui->text(), "Game saved");
    EXPECT_EQ(gui->logTextTime, 5);
    const std::string save = Prefs::GetString("DepotSavedData");
    EXPECT_EQ(std::count(save.begin(), save.end(), ':'), 18) << save;
    EXPECT_EQ(engine::Split(save, ':')[7], "1");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
