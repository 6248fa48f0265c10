// The player's health: hits scaled by the attacker's angle to the view and by
// the difficulty row, regeneration, critical mode, death and the heal.
#include <memory>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/key_value_store.h"
#include "player/player_messages.h"
#include "support/player_fixture.h"

namespace {

using namespace engine;
using korvane::DamageParams;

// What the health component asks of the interface.
class HealthGui : public korvane::InGameGUI {
    KV_COMPONENT(HealthGui, korvane::InGameGUI)
public:
    int rings = 0, bloods = 0, heals = 0, blinks = 0, blinkStops = 0, deathScreens = 0;
    void ShowDamageRing(const Vector3&) override { ++rings; }
    void ShowScreenBlood() override { ++bloods; }
    void ShowScreenHeal() override { ++heals; }
    void BlinkFindCoverText() override { ++blinks; }
    void StopBlinkingText() override { ++blinkStops; }
    Routine SetDeathScreen() override {
        ++deathScreens;
        co_return;
    }
};
KV_REGISTER(HealthGui) {}

class PlayerHealthTest : public kvtest::PlayerTest {
protected:
    // The player at difficulty `difficulty` (none: the key stays absent), seen
    // by a fixed eye at the origin looking along +z.
    void Build(std::optional<int> difficulty = 1) {
        if (difficulty) Prefs::SetInt("Difficulty", *difficulty);
        BuildLevel({0, 0, 3});
        hud_ = Create("Hud")->AddComponent<HealthGui>();
        Frames(1);
        health->playerCamera = Create("Eye")->transform();
        voice = player->GetComponent<AudioSource>();
    }
    Transform* Attacker(const Vector3& at) {
        auto* go = Create("Attacker");
        go->transform()->SetPosition(at);
        return go->transform();
    }
    void HitFrom(const Vector3& at, float damage) {
        health->GetDamage(DamageParams(Attacker(at), player->transform()->position(), 0, damage));
    }
    void HitAhead(float damage) { HitFrom({0, 0, 10}, damage); }
    int Heard(const std::string& clip) const {
        int n = 0;
        for (const auto& c : voice->calls()) n += c.clip == clip;
        return n;
    }

    HealthGui* hud_ = nullptr;
    AudioSource* voice = nullptr;
};

TEST_F(PlayerHealthTest, AHitCostsItsDamageByTheAttackersAngleAndTheDifficulty) {
    struct Case {
        std::optional<int> difficulty;
        Vector3 attacker;
        float left;
    } cases[] = {
        {1, {0, 0, 10}, 90},    // straight ahead of the view: the whole 20 x 0.5
        {1, {10, 0, 0}, 95},    // at the side: half
        {1, {0, 0, -10}, 100},  // straight behind the camera: nothing
        {0, {0, 0, 10}, 94},    // x 0.3
        {2, {0, 0, 10}, 80},    // x 1
        {7, {0, 0, 10}, 90},    // an unknown stored row plays as the normal one
        {std::nullopt, {0, 0, 10}, 90},
    };
    for (const auto& c : cases) {
        Engine::Get().Reset();
        Build(c.difficulty);
        Seconds(1.1f);  // past the hurt cry's limit
        HitFrom(c.attacker, 20);
        EXPECT_NEAR(health->health, c.left, 1e-3f) << c.difficulty.value_or(-1) << " " << c.attacker.x;
        // Even a hit that costs nothing is heard and seen.
        EXPECT_EQ(Heard("Hurt1") + Heard("Hurt2"), 1);
        EXPECT_EQ(hud_->rings, 1);
        EXPECT_EQ(hud_->bloods, 1);
    }
}

TEST_F(PlayerHealthTest, RegenerationStartsTwoSecondsAfterTheLastHitAndStopsAtTheRowsLimit) {
    struct Case {
        int difficulty;
        float start;
        float limit;  // where it stops (one frame's step above at most)
    } cases[] = {{1, 15, 20}, {0, 30, 50}, {2, 10, 20}, {1, 40, 40}};
    for (const auto& c : cases) {
        Engine::Get().Reset();
        Build(c.difficulty);
        health->health = c.start + 1;
        HitFrom({10, 0, 0}, 2 / health->damageMultiplyer);  // costs exactly 1
        Seconds(1.9f);
        EXPECT_FLOAT_EQ(health->health, c.start) << c.difficulty;
        Seconds(40);
        EXPECT_GE(health->health, c.limit) << c.difficulty;
        EXPECT_LT(health->health, c.limit + 0.05f) << c.difficulty;
    }
}

TEST_F(PlayerHealthTest, CriticalModeHoldsAtFiveThenEndsPastItsThresholdWithTheLastBeat) {
    Build(1);
    health->health = 12;
    HitAhead(30);  // would cost 15
    EXPECT_FLOAT_EQ(health->health, 5);
    EXPECT_FALSE(health->allowCritMode);
    EXPECT_TRUE(hud_->lockScreenBlood);
    EXPECT_EQ(hud_->blinks, 1);
    Seconds(1.5f);
    HitAhead(30);
    EXPECT_FLOAT_EQ(health->health, 5) << "invincible for 2 s";
    EXPECT_GE(Heard("OneHeartBeat"), 1);
    Seconds(0.6f);
    const float climbing = health->health;
    Seconds(1);
    EXPECT_NEAR(health->health - climbing, 2, 0.05f) << "2 per second at difficulty 1";
    EXPECT_EQ(Heard("HeartBeatEnd"), 0);
    while (health->health <= 20) Frames(1);
    EXPECT_EQ(Heard("HeartBeatEnd"), 1) << "on the frame health passes 20";
    EXPECT_EQ(hud_->blinkStops, 1);
    EXPECT_TRUE(health->allowCritMode);
    EXPECT_FALSE(hud_->lockScreenBlood);
    const int beats = Heard("OneHeartBeat");
    Seconds(2);
    EXPECT_EQ(Heard("OneHeartBeat"), beats);

    // It catches the player again once it has ended.
    HitAhead(60);
    EXPECT_FLOAT_EQ(health->health, 5);
    EXPECT_EQ(hud_->blinks, 2);
}

TEST_F(PlayerHealthTest, CriticalModeCatchesOnlyOnceUntilItEnds) {
    Build(1);
    health->health = 8;
    HitAhead(20);
    ASSERT_FALSE(health->allowCritMode);
    Seconds(2.1f);  // past the invincible moment, still critical
    health->health = 6;
    HitAhead(20);
    EXPECT_FLOAT_EQ(health->health, -4);
    EXPECT_TRUE(health->dead);
}

TEST_F(PlayerHealthTest, CriticalModeEndsWhenRegenerationStopsRightOnItsThreshold) {
    Build(1);
    health->health = 4;
    HitAhead(2);
    ASSERT_FALSE(health->allowCritMode);
    health->health = 20;  // where regeneration stops, not past where critical mode ends
    Seconds(2.5f);
    EXPECT_TRUE(health->allowCritMode);
    EXPECT_EQ(Heard("HeartBeatEnd"), 1);
    EXPECT_EQ(hud_->blinkStops, 1);
}

TEST_F(PlayerHealthTest, DebugImmortalOnlyShowsTheRing) {
    Build(1);
    player->SendMessage(korvane::kInvSet, true);
    HitAhead(500);
    EXPECT_FLOAT_EQ(health->health, 100);
    EXPECT_EQ(hud_->rings, 1);
    EXPECT_EQ(hud_->bloods, 0);
    EXPECT_EQ(GameObject::Find("BloodOrigin(Clone)"), nullptr);
}

TEST_F(PlayerHealthTest, DeathTurnsTheBodyIntoARagdollOnceAndStartsTheDeathScreen) {
    Build(1);
    auto* bone = Create("Bone", player->transform());
    bone->AddComponent<BoxCollider>();
    auto* rb = bone->AddComponent<Rigidbody>();
    health->SetPhysicsOff();
    ASSERT_TRUE(rb->isKinematic());
    HitAhead(250);
    EXPECT_FALSE(health->dead) << "critical mode catches the first";
    Seconds(2.1f);
    HitAhead(250);
    EXPECT_TRUE(health->dead);
    EXPECT_EQ(player->layer(), 15);
    EXPECT_EQ(bone->layer(), 15);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(rb->useGravity());
    EXPECT_FALSE(bone->GetComponent<Collider>()->isTrigger());
    EXPECT_FALSE(player->GetComponent<Animation>()->enabled());
    EXPECT_FALSE(psm->enabled()) << "the state machine shut the controls";
    player->SendMessage(korvane::kKill);  // a trap as well
    HitAhead(10);
    EXPECT_EQ(hud_->deathScreens, 1);
    EXPECT_EQ(Heard("Death1"), 1);

    // A fatal fall pushes the ragdoll on the next frame with the fall's speed.
    psm->lastVelocity = Vector3(0, -12, 0);
    health->deadByFall = true;
    Frames(1);
    EXPECT_LT(rb->velocity().y, -11.5f);
    EXPECT_FALSE(health->deadByFall);
}

TEST_F(PlayerHealthTest, APlayerKilledWhileHidingStaysAnimated) {
    Build(1);
    psm->lockPhysics = true;
    health->Kill();
    EXPECT_TRUE(health->dead);
    EXPECT_TRUE(player->GetComponent<Animation>()->enabled());
    EXPECT_NE(player->layer(), 15);
}

TEST_F(PlayerHealthTest, TheHealClipsEventRestoresFullHealth) {
    Build(1);
    health->health = 30;
    player->GetComponent<Animation>()->Play(korvane::clips::kHealthpackInj);
    Seconds(1.3f);
    EXPECT_FLOAT_EQ(health->health, 100);
    EXPECT_EQ(hud_->heals, 1);
    EXPECT_EQ(Heard("Heal"), 1);
}

}  // namespace
