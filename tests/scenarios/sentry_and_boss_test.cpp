// The sentry gun and the bosses against the player template, through the
// frame loop: a sentry holds its fire while a wall hides the player and turns
// to shoot once it sees them; reprogrammed at its console it leaves the
// player alone and shoots a soldier instead; a soldier boss's bar carries its
// name, follows its health and goes at its death with the post-boss sequence;
// the minigun boss fires, loses a hiding player, flies the camera to itself,
// turns back when shot, shows its bar and ends the story when it falls.
#include <fstream>
#include <string>

#include "core/level_control.h"
#include "enemies/boss_settings.h"
#include "enemies/damage_reciever.h"
#include "enemies/machinegun_tsantsa.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/sentry.h"
#include "enemies/ubot.h"
#include "engine/math/vector.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/navigation_system.h"
#include "engine/scene/scene_manager.h"
#include "support/message_sink.h"
#include "support/player_fixture.h"
#include "support/soldier_kinds_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class SentryAndBossScenario : public kvtest::PlayerTest {
protected:
    void Start(const Vector3& playerAt) {
        BuildLevel(playerAt);
        korvane::LevelControl::gameGui = gui;
        CountHitsInFull();
    }
    template <class T>
    T* Make(const std::string& key, const Vector3& at, float yaw = 0) {
        const auto* tpl = engine::Resources::Load<engine::Template>("Prefabs/Enemies/" + key);
        EXPECT_NE(tpl, nullptr) << key;
        return engine::Instantiate(tpl, at, engine::Euler(0, yaw, 0))->GetComponent<T>();
    }
    // The angle, seen from above, between where the sentry's gun faces and the player.
    float AimError(korvane::Sentry* s) const {
        Vector3 facing = s->Facing(), to = player->transform()->position() - s->xAxis->position();
        facing.y = to.y = 0;
        return engine::Angle(facing, to);
    }
    int HitsOnPlayer() const {
        int n = 0;
        for (const auto& m : sends.sent()) n += m.name == "GetDamage" && m.target == player->name();
        return n;
    }
    bool BarShown() const { return gui->bossPanel && gui->bossPanel->gameObject()->activeSelf(); }
    std::string BarName() const { return gui->bossPanel->Find("BossName")->GetComponent<engine::Text>()->text(); }
    // What the player's gun does to a hit box under the crosshair.
    void Shoot(GameObject* box, float damage) {
        box->GetComponent<korvane::DamageReciever>()->GetDamage(
            korvane::DamageParams(motion->cameraHolder.get(), box->transform()->position(), 10, damage));
    }

    kvtest::SendRecorder sends;
};

TEST_F(SentryAndBossScenario, ASentryHoldsFireBehindAWallAndTurnsToShootThePlayerInView) {
    Start({6, 0, 8});
    GameObject* wall = Box("Wall", {3, 1.5f, 4}, {3, 3, 0.3f});
    auto* sentry = Make<korvane::Sentry>("Special/Sentry", {0, 0, 0});
    Seconds(4);
    EXPECT_FLOAT_EQ(health->health, 100) << "no shot through the wall";
    EXPECT_EQ(sentry->currentAction.stateName(), "CheckForEnemies");

    engine::Destroy(wall);
    Seconds(1.5f);
    EXPECT_EQ(sentry->currentAction.stateName(), "TrackEnemy");
    EXPECT_LT(AimError(sentry), 5);
    EXPECT_LT(health->health, 95);
    EXPECT_GT(health->health, 50);
}

TEST_F(SentryAndBossScenario, AReprogrammedSentryLeavesThePlayerAloneAndShootsASoldier) {
    Start({0, 0, 3});
    Create("NavFloor")->AddComponent<engine::NavMeshSource>()->size = {60, 0.2f, 60};
    engine::NavigationSystem::Get().Rebuild();
    // On a low plinth, so its shots meet a soldier's hips.
    auto* sentry = Make<korvane::Sentry>("Special/Sentry", {0, 0.2f, 0});
    Seconds(1);
    ASSERT_GT(HitsOnPlayer(), 0);

    GameObject* console = sentry->transform()->Find("Console")->gameObject();
    weapons->hittedObject = console->transform();
    weapons->UseAction();
    EXPECT_TRUE(psm->lockedState) << "the player works the console";
    EXPECT_EQ(sentry->gameObject()->tag(), "EveryonesEnemy");
    EXPECT_EQ(sentry->redLight->color(), engine::Color(0, 1, 0, 1));
    EXPECT_FALSE(console->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(sentry->transform()->Find("ObjectiveLight")->gameObject()->activeSelf());
    sends.Clear();
    Seconds(2.1f);
    EXPECT_FALSE(psm->lockedState);
    EXPECT_TRUE(psm->MotorControl()) << "the console hands control back";
    EXPECT_EQ(HitsOnPlayer(), 0);

    // Beside it: the sweep brings the soldier into its sight.
    GameObject* soldier = kvtest::MakeSoldier("Swat/Rifleman", {5, 0, 5}, 225, nullptr);
    soldier->GetComponent<korvane::Ubot>()->SetEnabled(false);  // it only stands in view
    auto* body = soldier->GetComponent<korvane::MainDamageReciever>();
    Seconds(6);
    EXPECT_LT(body->health, 100);
    EXPECT_EQ(HitsOnPlayer(), 0);
}

TEST_F(SentryAndBossScenario, ASoldierBossCarriesItsBarToItsDeath) {
    Start({0, 0, 10});
    Create("NavFloor")->AddComponent<engine::NavMeshSource>()->size = {60, 0.2f, 60};
    engine::NavigationSystem::Get().Rebuild();
    GameObject* after = Create("Aftermath");
    auto* sink = after->AddComponent<kvtest::MessageSink>();
    GameObject* soldier = kvtest::MakeSoldier("Swat/Rifleman", {0, 0, 0}, 0, nullptr);
    auto* boss = soldier->AddComponent<korvane::BossSettings>();
    boss->bossNameCode = "BOSSTSANTSA";
    boss->postbossObj = after;
    Frames(1);
    ASSERT_TRUE(BarShown());
    EXPECT_EQ(BarName(), "Tsantsa");
    soldier->GetComponent<korvane::Ubot>()->SetEnabled(false);  // the fight itself is the soldier's own

    GameObject* chest = soldier->transform()->Find("metarig/hips/spine/chest")->gameObject();
    Shoot(chest, 30);
    Frames(1);
    EXPECT_NEAR(gui->bossHealth->fillAmount(), 0.7f, 1e-4f);
    Shoot(chest, 80);
    Frames(1);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(sink->received, (std::vector<kvtest::MessageSink::Received>{{"StartPostBossSequence", ""}}));
}

TEST_F(SentryAndBossScenario, TheMinigunBossFightsUntilTheLastCutscene) {
    // The scene the story ends in.
    const auto folder = kvtest::MakeTempDir("scenes");
    std::ofstream(folder / "LastCutscene.scene.json") << R"({"objects": [{"name": "Credits"}]})";
    engine::SceneManager::SetBuildList({"MainMenu", "LastCutscene"}, folder);

    Start({0, 0, 14});
    Box("Cover", {4, 1.5f, 8}, {3, 3, 0.3f});
    auto* boss =
        engine::Instantiate(engine::Resources::Load<engine::Template>("Prefabs/Enemies/Bosses/MachinegunTsantsa"),
                            {0, 0, 0}, engine::Euler(270, 0, 0))
            ->GetComponent<korvane::MachinegunTsantsa>();
    GameObject* hull = boss->transform()->Find("Hull")->gameObject();
    Seconds(2.9f);
    EXPECT_FLOAT_EQ(health->health, 100) << "it sits, then spins its barrels up";
    Seconds(0.3f);
    EXPECT_LT(health->health, 100) << "the first rays at 3 s";

    // Behind cover: five seconds later it gives the player up.
    player->transform()->SetPosition({4, 0, 10});
    Seconds(4.8f);
    EXPECT_EQ(boss->currentAction.stateName(), "CheckIfNotVisible");
    Seconds(0.4f);
    EXPECT_EQ(boss->currentAction.stateName(), "LostPlayer");
    EXPECT_FALSE(hud->activeSelf()) << "the camera flies to the boss";
    EXPECT_FALSE(boss->muzzleSet->activeSelf());
    Seconds(5);
    EXPECT_TRUE(hud->activeSelf());
    ASSERT_TRUE(BarShown()) << "the bar at 13 s";
    EXPECT_EQ(BarName(), "Tsantsa");
    EXPECT_FLOAT_EQ(gui->bossHealth->fillAmount(), 1);

    // Shot while it sweeps, it turns back and fires again after a new spin-up.
    ASSERT_EQ(boss->currentAction.stateName(), "Searching");
    player->transform()->SetPosition({0, 0, 14});
    Shoot(hull, 50);
    EXPECT_EQ(boss->currentAction.stateName(), "TurnOnPlayer");
    const float before = health->health;
    Seconds(3.3f);
    EXPECT_FLOAT_EQ(health->health, before);
    Seconds(0.4f);
    EXPECT_LT(health->health, before);
    EXPECT_NEAR(gui->bossHealth->fillAmount(), 0.95f, 1e-4f);

    for (int i = 0; i < 19; ++i) Shoot(hull, 50);
    EXPECT_FLOAT_EQ(boss->health, 0);
    Frames(1);
    EXPECT_NE(engine::GameObject::Find("_global"), nullptr) << "at exactly 0 it fights on";
    Shoot(hull, 50);
    Frames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LastCutscene");
    EXPECT_NE(engine::GameObject::Find("Credits"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("/_global/Menu Canvas/BossHealth/Panel"), nullptr)
        << "the bar went with its level";
}

}  // namespace
