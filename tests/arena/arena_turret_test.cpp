// The carryable turret: carried and set down through the player's carry
// poses, watching its half-circle, firing with noise until its rounds run
// out, and its damage and end.
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "arena/arena_turret.h"
#include "core/level_control.h"
#include "enemies/damage_reciever.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_data.h"
#include "engine/ui/graphic.h"
#include "support/message_sink.h"
#include "support/player_fixture.h"

namespace {

using engine::Vector3;
using korvane::ArenaTurret;

// A bot body's hit box that keeps what it took.
class TakenHits : public korvane::DamageReciever {
    KV_COMPONENT(TakenHits, korvane::DamageReciever)
public:
    std::vector<float> taken;
    void Start() override {}
    void GetDamage(const korvane::DamageParams& d) override { taken.push_back(d.damage); }
};
KV_REGISTER(TakenHits) {}

class ArenaTurretTest : public kvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildLevel();
        korvane::LevelControl::gameGui = gui;
        // The recorder skips the start step that finds the hand.
        weapons->handTransform = player->transform()->Find(
            "metarig/Hips/Spine/Spine1/Spine2/RightShoulder/RightArm/RightForeArm/RightHand/Bone");
        ASSERT_TRUE(weapons->handTransform);
        pick = engine::AnimationClip::Make("TurretPick", 1);
        put = engine::AnimationClip::Make("TurretPut", 1);
        open = engine::AnimationClip::Make("Open", 0.5f);
        close = engine::AnimationClip::Make("Close", 0.4f);
        blast = engine::Template::FromJson(nlohmann::json::parse(R"({"name": "Blast"})"));
        spark = engine::Template::FromJson(nlohmann::json::parse(R"({"name": "Spark"})"));
    }

    // The template's parts: a root on the items layer facing -x, its clips, its head, muzzle and flash.
    ArenaTurret* MakeTurret(const Vector3& at, int rounds = 300) {
        auto* root = Create("Turret");
        root->SetLayer(10);
        root->SetTag("Action");
        root->transform()->SetPosition(at);
        root->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        root->AddComponent<engine::AudioSource>();
        Create("ObjectiveLight", root->transform());
        auto* mesh = Create("Mesh", root->transform());
        auto* ani = mesh->AddComponent<engine::Animation>();
        ani->AddClip(open.get());
        ani->AddClip(close.get());
        auto* head = Create("Cube_009_003", mesh->transform());
        head->transform()->SetLocalPosition({0, 1, 0});
        Create("Muzzle", head->transform())->AddComponent<engine::MeshRenderer>();
        Create("Flash", head->transform())->AddComponent<engine::Light>();
        root->SetActive(false);
        auto* turret = root->AddComponent<ArenaTurret>();
        turret->pickAnimation = pick.get();
        turret->putDownAnimation = put.get();
        turret->disaccuracy = 0;
        turret->loudRadius = 15;
        turret->explosion = blast.get();
        turret->sparks = spark.get();
        turret->bulletsLeft = rounds;
        root->SetActive(true);
        return turret;
    }
    // A "Gangster" body standing at `at`, with a hit box on its root.
    TakenHits* Enemy(const std::string& name, const Vector3& at, const std::string& tag = "Gangster") {
        auto* body = Create(name);
        body->SetLayer(13);
        body->SetTag(tag);
        body->transform()->SetPosition(at);
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->SetCenter({0, 2, 0});
        box->SetSize({1, 4, 1});
        body->AddComponent<kvtest::MessageSink>();
        return body->AddComponent<TakenHits>();
    }
    static std::string StateOf(const ArenaTurret* t) { return t->currentAction.stateName(); }
    std::string Bar() const { return gui->messageTextGui->text(); }

    std::unique_ptr<engine::AnimationClip> pick, put, open, close;
    std::unique_ptr<engine::Template> blast, spark;
};

TEST_F(ArenaTurretTest, OpensThenTracksAndShootsTheNearestGangsterInView) {
    ArenaTurret* turret = MakeTurret({10, 0, 0});
    TakenHits* far = Enemy("Far", {2, 0, -3});
    TakenHits* near = Enemy("Near", {5, 0, 1});
    TakenHits* ally = Enemy("Ally", {7, 0, -2}, "Swat");  // the nearest, but not an enemy
    Frames(1);
    EXPECT_EQ(StateOf(turret), "Activating");
    Seconds(0.45f);
    EXPECT_EQ(StateOf(turret), "Activating");
    Seconds(0.1f);
    EXPECT_EQ(StateOf(turret), "TrackEnemy");
    EXPECT_FALSE(turret->thisAnimation->enabled());
    EXPECT_EQ(turret->targetObject.get(), near->transform());

    Seconds(1);
    ASSERT_FALSE(near->taken.empty());
    EXPECT_TRUE(far->taken.empty());
    EXPECT_TRUE(ally->taken.empty());
    EXPECT_EQ(near->taken.front(), 10);
    // The head turned to it and each shot is a noise for the bodies around.
    const Vector3 aim = turret->yAxis->TransformDirection({-1, 0, 0});
    EXPECT_NEAR(engine::Angle(aim, Vector3(-5, 0, 1)), 0, 3);
    EXPECT_FALSE(far->GetComponent<kvtest::MessageSink>()->received.empty());
    EXPECT_EQ(far->GetComponent<kvtest::MessageSink>()->received[0].name, "HearSound");
}

TEST_F(ArenaTurretTest, WatchesOnlyTheHalfCircleInFrontAndWhatNoWallHides) {
    struct Case {
        std::string name;
        float degrees;  // off the turret's facing
        bool wall;
        bool seen;
    };
    const std::vector<Case> cases = {
        {"ahead", 0, false, true},     {"89", 89, false, true},    {"90", 90, false, false},
        {"behind", 150, false, false}, {"walled", 0, true, false},
    };
    for (const Case& c : cases) {
        ArenaTurret* turret = MakeTurret({10, 0, 0});
        const float rad = glm::radians(c.degrees);
        Enemy("Target", Vector3(10 - 6 * std::cos(rad), 0, 6 * std::sin(rad)));
        if (c.wall) Box("Wall", {7, 1.5f, 0}, {0.2f, 4, 4});
        Frames(1);
        EXPECT_EQ(turret->FoundEnemy(), c.seen) << c.name;
        engine::Destroy(turret->gameObject());
        engine::Destroy(engine::GameObject::Find("Target"));
        if (auto* wall = engine::GameObject::Find("Wall")) engine::Destroy(wall);
        Frames(1);
    }
}

TEST_F(ArenaTurretTest, ShotDamageTakesTheCarriersFactorElseThePlayersElseOne) {
    struct Case {
        std::string name;
        bool registry;  // the level knows the player's weapons
        bool carried;
        float factor;
        float damage;
    };
    for (const Case& c : {Case{"nobody", false, false, 1.5f, 10}, Case{"player", true, false, 1.5f, 15},
                          Case{"carrier", false, true, 2, 20}}) {
        korvane::LevelControl::playerWeapon = c.registry ? weapons : nullptr;
        weapons->overallDamage = c.factor;
        ArenaTurret* turret = MakeTurret({10, 0, 0});
        if (c.carried) turret->weaponController = weapons;
        TakenHits* enemy = Enemy("Enemy", {4, 0, 0});
        Seconds(0.8f);
        ASSERT_FALSE(enemy->taken.empty()) << c.name;
        EXPECT_FLOAT_EQ(enemy->taken.front(), c.damage) << c.name;
        engine::Destroy(turret->gameObject());
        engine::Destroy(enemy->gameObject());
        Frames(1);
    }
}

TEST_F(ArenaTurretTest, ThreeHundredRoundsLastFifteenSecondsThenItClosesAndBlowsUp) {
    ArenaTurret* turret = MakeTurret({10, 0, 0});
    Enemy("Enemy", {4, 0, 0});
    Seconds(0.5f + 15);
    EXPECT_GT(turret->bulletsLeft, 0);
    EXPECT_EQ(StateOf(turret), "TrackEnemy");
    while (turret->bulletsLeft > 0 && engine::Time::time() < 60) Frames(1);
    const float lastShot = engine::Time::time();
    EXPECT_EQ(StateOf(turret), "Wait");
    EXPECT_TRUE(turret->midAction);
    EXPECT_TRUE(turret->thisAnimation->IsPlaying(engine::Name("Close")));
    turret->StartAction(player->transform());  // closing: it can no longer be taken
    EXPECT_FALSE(turret->pickedUp);

    Seconds(1.35f);  // "Close" is 0.4 s, then one more second
    EXPECT_TRUE(turret->gameObject()->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(turret->gameObject()->activeSelf());
    EXPECT_NE(engine::GameObject::Find("Blast(Clone)"), nullptr);
    EXPECT_GE(engine::Time::time() - lastShot, 1.4f);
    const engine::Ref<engine::GameObject> remains = turret->gameObject();
    Seconds(9.8f);
    EXPECT_TRUE(remains);
    Seconds(0.2f);
    EXPECT_FALSE(remains);
}

TEST_F(ArenaTurretTest, HitsCostWholeHealthAndItBlowsUpOnce) {
    ArenaTurret* turret = MakeTurret({10, 0, 0}, 1);
    Frames(1);
    auto* attacker = Create("Attacker");
    attacker->SetTag("Gangster");
    turret->health = 10;
    turret->GetDamage({attacker->transform(), {10, 1, 0}, 0, 0.6f});
    EXPECT_EQ(turret->health, 9);  // 9.4 truncated
    EXPECT_NE(engine::GameObject::Find("Spark(Clone)"), nullptr);

    // Its own side's shots and any hit while carried do nothing.
    auto* friendly = Create("Friendly");
    friendly->SetTag("Action");
    turret->GetDamage({friendly->transform(), {10, 1, 0}, 0, 50});
    turret->pickedUp = true;
    turret->GetDamage({attacker->transform(), {10, 1, 0}, 0, 50});
    turret->pickedUp = false;
    EXPECT_EQ(turret->health, 9);

    // The last round starts the closing; a hit leaving 0.6 finishes it first,
    // and the closing's own end 1.4 s after that last round adds no blast.
    Enemy("Enemy", {4, 0, 0});
    Seconds(0.6f);
    ASSERT_EQ(turret->bulletsLeft, 0);
    turret->GetDamage({attacker->transform(), {10, 1, 0}, 0, 8.4f});
    EXPECT_FALSE(turret->gameObject()->activeSelf());
    EXPECT_NE(engine::GameObject::Find("Blast(Clone)"), nullptr);
    Seconds(1.6f);  // the first blast is gone after its second
    EXPECT_EQ(engine::GameObject::Find("Blast(Clone)"), nullptr);
}

TEST_F(ArenaTurretTest, CarriedAndSetDownThroughThePlayersCarryPoses) {
    ArenaTurret* turret = MakeTurret({1, 0, 0});
    Seconds(1);
    turret->StartAction(player->transform());
    EXPECT_TRUE(turret->pickedUp);
    EXPECT_TRUE(turret->midAction);
    EXPECT_FALSE(turret->thisCollider->enabled());
    EXPECT_FALSE(turret->objLigth->gameObject()->activeSelf());
    EXPECT_EQ(StateOf(turret), "Wait");
    EXPECT_TRUE(psm->lockedState);
    turret->StartAction(player->transform());  // mid-pick: ignored
    Seconds(0.15f);
    EXPECT_EQ(turret->transform()->parent(), weapons->handTransform.get());
    EXPECT_EQ(turret->transform()->localPosition(), Vector3(0.0f));
    Seconds(1);
    EXPECT_FALSE(turret->midAction);
    EXPECT_EQ(Bar(), "Put the turret down");  // translated at the first pick-up
    EXPECT_TRUE(turret->allowAction);

    // An ammunition box at the feet forbids setting it down.
    auto* box = Create("AmmoBox");
    box->SetLayer(10);
    box->transform()->SetPosition(player->transform()->position());
    box->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Frames(1);
    EXPECT_EQ(Bar(), "Can't put the turret here");
    EXPECT_FALSE(turret->allowAction);
    turret->StartAction(player->transform());
    EXPECT_TRUE(turret->pickedUp);
    engine::Destroy(box);
    Frames(2);
    EXPECT_TRUE(turret->allowAction);

    turret->StartAction(player->transform());
    Seconds(0.75f);
    EXPECT_TRUE(turret->pickedUp);
    Seconds(0.1f);  // 0.8 of the put-down clip
    EXPECT_FALSE(turret->pickedUp);
    EXPECT_EQ(turret->transform()->parent(), nullptr);
    EXPECT_TRUE(turret->thisCollider->enabled());
    EXPECT_TRUE(turret->objLigth->gameObject()->activeSelf());
    EXPECT_EQ(StateOf(turret), "Activating");
    Seconds(0.3f);
    EXPECT_FALSE(turret->midAction);
    EXPECT_FALSE(psm->lockedState);

    // Whoever uses it next, the first user stays its carrier for good.
    turret->StartAction(Create("Stranger")->transform());
    EXPECT_EQ(turret->player.get(), player->transform());
    EXPECT_EQ(turret->weaponController.get(), weapons);
}

TEST_F(ArenaTurretTest, FiringRightAfterASetDownDoesNotLoseTheEndOfTheCarry) {
    open = engine::AnimationClip::Make("Open", 0.01f);
    ArenaTurret* turret = MakeTurret({1, 0, 0});
    Seconds(0.2f);
    turret->StartAction(player->transform());
    Seconds(1.1f);
    // The player turned to the turret (+x); carried, it faces its carrier, so set down it watches -x.
    Enemy("Enemy", {-6, 0, 0});
    turret->StartAction(player->transform());
    Seconds(1.1f);  // set down, opened and firing before the put-down clip ends
    EXPECT_LT(turret->bulletsLeft, 300);
    EXPECT_FALSE(turret->midAction);
    turret->StartAction(player->transform());
    EXPECT_TRUE(turret->pickedUp);
}

}  // namespace
