// A soldier's gun on a stand-in body shoots at the player through the frame
// loop: hits while the player is in view, holds fire behind a wall, reloads
// when the magazine runs dry and fires again.
#include "enemies/ai_helper.h"
#include "engine/base/time.h"
#include "engine/scene/field_codec.h"
#include "support/enemy_fixture.h"
#include "support/player_fixture.h"

namespace {

using engine::Vector3;

// What the soldier's aiming will do with its gun, reduced to the gun's calls:
// fire at the chest of what it sees, and after a dry pull reload for the
// length of the reload clip.
class StandInShooter : public engine::Component {
    KV_COMPONENT(StandInShooter, engine::Component)
public:
    static constexpr float kReloadTime = 1.0f;
    int reloads = 0;
    int shots = 0;

    void Update() override {
        auto* gun = GetComponent<korvane::UbotWeapon>();
        const float now = engine::Time::time();
        if (reloadingUntil > 0) {
            if (now < reloadingUntil) return;
            reloadingUntil = 0;
            gun->Reload();
            ++reloads;
        }
        if (gun->bulletsLeft < 0) {
            gun->ReloadAni();
            reloadingUntil = now + kReloadTime;
            return;
        }
        if (!korvane::AIHelper::FoundEnemy(transform(), 20, 90, kvtest::kSightMask, "Swat")) return;
        if (!gun->CanShoot()) return;
        const Vector3 chest = korvane::AIHelper::enemy->position() + Vector3(0, 1.2f, 0);
        gun->Fire(chest - (transform()->position() + Vector3(0, 1.6f, 0)));
        ++shots;
    }

private:
    float reloadingUntil = 0;
};

KV_REGISTER(StandInShooter) {}

class SoldierGunScenario : public kvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildLevel({0, 0, 8});
        Box("Wall", {0, 1.5f, 14}, {8, 3, 0.3f});
        soldier = kvtest::MakeSoldierBody(clips, {0, 0, 0}, 0, korvane::wType::Usp, [](korvane::UbotWeapon&) {});
        shooter = soldier.root->AddComponent<StandInShooter>();
        health->health = 1000;  // outlasts a whole magazine
    }
    kvtest::ClipStore clips;
    kvtest::SoldierBody soldier;
    StandInShooter* shooter = nullptr;
};

TEST_F(SoldierGunScenario, HitsInViewHoldsFireBehindAWallAndReloadsWhenDry) {
    Seconds(2);
    const float afterVolley = health->health;
    EXPECT_LT(afterVolley, 1000) << log.Dump();
    EXPECT_GE(shooter->shots, 4);

    player->transform()->SetPosition({0, 0, 18});  // behind the wall
    Frames(2);
    const int shotsBefore = shooter->shots;
    const float behindWall = health->health;
    Seconds(2);
    EXPECT_EQ(shooter->shots, shotsBefore);
    EXPECT_FLOAT_EQ(health->health, behindWall);

    player->transform()->SetPosition({2, 0, 8});
    Seconds(8);  // the rest of the 12 rounds, the dry pull, the reload and more shots
    EXPECT_GE(shooter->reloads, 1);
    EXPECT_GT(shooter->shots, 12);
    EXPECT_LT(health->health, behindWall);
    EXPECT_GT(soldier.weapon->bulletsLeft, -1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
