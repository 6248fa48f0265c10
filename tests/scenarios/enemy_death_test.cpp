// A fight in the small story level through the game's loop: a gunner's shots
// hit a thug's head box until he drops into a ragdoll, the level brings him
// back at his spawner out of the camera's view, and the player takes hits,
// is held at the edge, regenerates and finally dies.
#include <string>

#include "core/level_control.h"
#include "core/timer.h"
#include "enemies/damage_reciever.h"
#include "enemies/main_damage_reciever.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "player/player_damage_reciever.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::DamageParams;
using korvane::DamageReciever;
using korvane::LevelControl;
using korvane::MainDamageReciever;

// Fires along its forward at hit boxes four times a second while told to.
class Gunner : public Component {
    KV_COMPONENT(Gunner, Component)
public:
    bool firing = false;
    int shots = 0;
    Ref<Transform> lastStruck;
    void Update() override {
        if (!firing || gap.Seconds() < 0.25f) return;
        gap.Reset();
        RaycastHit hit;
        if (!Physics::Raycast(transform()->position(), transform()->forward(), hit, 50, 1 << 11)) return;
        auto* box = hit.collider->GetComponent<DamageReciever>();
        if (!box) return;
        ++shots;
        lastStruck = hit.collider->transform()->root();
        box->GetDamage(DamageParams(transform(), hit.point, 10, 25));
    }

private:
    korvane::Timer gap;
};
KV_REGISTER(Gunner) {}

class EnemyDeathTest : public kvtest::GameTest {};

TEST_F(EnemyDeathTest, AThugDiesIntoARagdollComesBackAndThePlayerFallsInTheEnd) {
    ASSERT_TRUE(SceneManager::LoadSceneFile(kvtest::DataDir() / "scenes/depot.scene.json", 3)) << log.Dump();
    Frames(1);

    // Behind the player, level with the thugs' heads at (0, -20).
    auto* gunnerObject = Create("Gunner");
    gunnerObject->SetTag("MainCamera");
    gunnerObject->transform()->SetPositionAndRotation({0, 1.75f, -5}, Euler(0, 180, 0));
    auto* gunner = gunnerObject->AddComponent<Gunner>();
    gunner->firing = true;
    while (!gunner->lastStruck || !gunner->lastStruck->GetComponent<MainDamageReciever>()->dead) {
        Frames(1);
        ASSERT_LT(Time::time(), 5) << "never fell";
    }
    gunner->firing = false;
    Transform* thug = gunner->lastStruck.get();
    auto* health = thug->GetComponent<MainDamageReciever>();
    EXPECT_EQ(gunner->shots, 2) << "three times 25 in the head, twice";
    EXPECT_EQ(thug->gameObject()->layer(), 12);
    Transform* head = thug->Find("metarig/hips/spine/chest/neck/head");
    EXPECT_FALSE(head->GetComponent<Rigidbody>()->isKinematic()) << "a ragdoll";
    Frames(1);
    EXPECT_LT(head->GetComponent<Rigidbody>()->velocity().z, 0) << "the last shot's push";

    Seconds(2.1f);
    EXPECT_TRUE(health->readyToRespawn);
    Seconds(9);
    EXPECT_FALSE(health->dead) << "back, out of the camera's view";
    EXPECT_FLOAT_EQ(health->health, 100);
    EXPECT_EQ(thug->gameObject()->layer(), 13);
    EXPECT_EQ(head->gameObject()->layer(), 11);
    EXPECT_TRUE(head->GetComponent<Rigidbody>()->isKinematic());

    // The heavy ahead of the player lands his blows.
    GameObject* player = GameObject::Find("Player");
    auto* life = player->GetComponent<korvane::PlayerDamageReciever>();
    Transform* heavy = GameObject::Find("_global")->GetComponent<LevelControl>()->enemiesOnSector[0].get();
    ASSERT_EQ(heavy->position(), Vector3(0, 0, 25));
    auto blow = [&](float damage) {
        player->SendMessage(korvane::kGetDamage, DamageParams(heavy, player->transform()->position(), 0, damage));
    };
    blow(20);
    const float afterOne = life->health;
    EXPECT_LT(afterOne, 95);
    EXPECT_GT(afterOne, 85);
    Seconds(3);
    EXPECT_FLOAT_EQ(life->health, afterOne) << "no regeneration above 20";
    blow(400);
    EXPECT_FLOAT_EQ(life->health, 5) << "held at the edge";
    Seconds(4);
    EXPECT_GT(life->health, 8) << "climbing back";
    blow(400);
    EXPECT_TRUE(life->dead);
    EXPECT_EQ(player->layer(), 15);
    EXPECT_FALSE(player->GetComponent<korvane::PlayerStateMachine>()->enabled());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
