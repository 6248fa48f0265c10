// The creatures and the grenade boss in a small level, through the frame
// loop: a square-head hears the player's shot, runs at him, strikes him and
// dies to his knife; a bomber sees the player, charges and blows up beside
// him; the grenade boss, shot at, throws its volley at the player, loses a
// fiftieth of each shot, shows it on the boss bar, and after its death the
// bar goes and its cutscene starts.
#include "core/level_control.h"
#include "engine/math/vector.h"
#include "engine/ui/graphic.h"
#include "player/zil_grenade.h"
#include "support/creature_fixture.h"
#include "support/message_sink.h"

namespace {

using engine::Vector3;

class CreaturesScenario : public kvtest::CreatureTest {
protected:
    void SetUpLevel(const Vector3& playerAt) {
        BuildCreatureLevel(playerAt, {{-4, 0, 4}, {4, 0, 4}, {0, 0, -4}});
        korvane::LevelControl::gameGui = gui;
        health->health = 1000;  // outlasts every blow here
    }
};

TEST_F(CreaturesScenario, ASquareHeadHearsAShotChasesAndStrikesThePlayerAndDiesToHisKnife) {
    SetUpLevel({0, 0, 10});
    korvane::SquareHead* sh = MakeSquareHead({0, 0, 0});
    Seconds(1);
    EXPECT_EQ(sh->gameObject()->tag(), "EveryonesEnemyInactive");

    PlayerShotNoise();
    Frames(1);
    EXPECT_EQ(StateOf(sh), "Confusion") << "it stops to listen first";
    ASSERT_TRUE(RunUntilState(sh, "Pursuiting", 2));
    EXPECT_EQ(sh->gameObject()->tag(), "EveryonesEnemy") << "every side now shoots it";
    const float before = health->health;
    ASSERT_TRUE(RunUntilState(sh, "MakingSimpleAttack", 6)) << StateOf(sh);
    EXPECT_LT(Flat(sh->transform()->position(), player->transform()->position()), 1.0f);
    Seconds(1.2f);
    EXPECT_LT(health->health, before) << "its blow hurts";

    // The knife: the player stabs it from behind; it falls after its death clip.
    sh->gameObject()->SendMessage(korvane::kBackStab, player->transform());
    Seconds(1.2f);
    EXPECT_TRUE(sh->mainDamageRec->dead);
    EXPECT_EQ(sh->gameObject()->tag(), "EveryonesEnemyInactive");
    EXPECT_FALSE(sh->blobShadow->gameObject()->activeSelf());
    const Vector3 lies = sh->transform()->position();
    Seconds(3);
    EXPECT_LT(engine::Distance(sh->transform()->position(), lies), 0.5f) << "it stays down";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(CreaturesScenario, ABomberSeesThePlayerChargesAndBlowsUpBesideHim) {
    SetUpLevel({0, 0, 15});
    korvane::SquareHeadBomber* b = MakeBomber({0, 0, 0});
    Frames(2);
    EXPECT_EQ(StateOf(b), "Pursuiting") << "the player stands in front of it";
    const float before = health->health;
    for (float t = 0; t < 5 && !b->alreadyExplode; t += 1.0f / 60) Frames(1);
    ASSERT_TRUE(b->alreadyExplode);
    EXPECT_LT(Flat(b->transform()->position(), player->transform()->position()), 2.0f);
    EXPECT_LT(health->health, before) << "the blast hurts";
    EXPECT_TRUE(b->lightObj->gameObject()->activeSelf()) << "its flash";
    Seconds(0.2f);
    EXPECT_FALSE(b->lightObj->gameObject()->activeSelf());
    // Spent, it only stands beside him.
    const float after = health->health;
    Seconds(2);
    EXPECT_FLOAT_EQ(health->health, after);
    EXPECT_FALSE(b->mainDamageRec->dead) << "its own blast leaves it standing";
}

TEST_F(CreaturesScenario, TheGrenadeBossThrowsAtThePlayerLosesHealthOnItsBarAndEndsInItsCutscene) {
    SetUpLevel({0, 0, 8});
    auto* cutscene = Create("Cutscene")->AddComponent<kvtest::MessageSink>();
    korvane::Zil* z = MakeZil({0, 0, 0});
    z->cutscene = cutscene->gameObject();
    Frames(1);
    engine::GameObject* panel = engine::GameObject::Find("/_global/Menu Canvas/BossHealth/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf()) << "the boss bar shows from its start";
    auto* bar = panel->transform()->Find("HealthBar")->GetComponent<engine::Image>();

    // A shot through a hit box: the boss panics, turns and throws.
    engine::Transform* box = z->transform()->Find("metarig/hips");
    box->GetComponent<korvane::DamageReciever>()->GetDamage(korvane::DamageParams(Eye(), box->position(), 5, 100));
    Frames(1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.98f);
    ASSERT_TRUE(RunUntilState(z, "DirectFaiahProcess", 2));
    Seconds(0.8f);
    auto grenades = engine::CurrentScene().FindObjectsOfType<korvane::ZilGrenade>();
    ASSERT_FALSE(grenades.empty()) << "a grenade in the air";
    const Vector3 thrownFrom = grenades.front()->transform()->position();
    Seconds(0.1f);
    EXPECT_GT(grenades.front()->transform()->position().z, thrownFrom.z) << "towards the player";
    EXPECT_TRUE(RunUntilState(z, "IdlingProcess", 3));

    // The player's fire brings it down; the bar goes and the cutscene follows.
    while (z->health >= 0) {
        box->GetComponent<korvane::DamageReciever>()->GetDamage(korvane::DamageParams(Eye(), box->position(), 5, 1000));
        Frames(1);
    }
    EXPECT_FALSE(panel->activeSelf());
    Seconds(1.5f);
    EXPECT_TRUE(cutscene->received.empty());
    Seconds(0.6f);
    ASSERT_EQ(cutscene->received.size(), 1u);
    EXPECT_EQ(cutscene->received[0].name, "StartCutsceneActions");
}

}  // namespace
