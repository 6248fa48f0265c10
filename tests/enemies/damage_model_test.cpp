// Hit boxes and body health: multipliers, the hits that do not count, the
// death and its respawn line, revival, tear-off after the frame, the grenade
// rules, the arena knock-down and forward mode.
#include "core/core_messages.h"
#include "core/level_control.h"
#include "engine/anim/animation.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "player/arrow_bleed.h"
#include "player/grenade.h"
#include "player/player_messages.h"
#include "player/zil_grenade.h"
#include "support/body_fixture.h"

namespace {

using namespace engine;
using korvane::DamageReciever;
using korvane::LevelControl;
using korvane::MainDamageReciever;
using Note = kvtest::BodyProbe::Note;

// A forward target: the damage of each hit it was passed.
class DamageTaker : public Component {
    // Stands in for the owner of a forwarding hit box, recording damage and nothing else, so a
    // changed or repeated hit shows up in the list.
    KV_COMPONENT(DamageTaker, Component)
public:
    std::vector<float> damage;
    void GetDamage(const korvane::DamageParams& d) { damage.push_back(d.damage); }
};
// Ties the method to the message name, which is how a hit sent by message finds it.
KV_REGISTER(DamageTaker) { t.Method(korvane::kGetDamage, &DamageTaker::GetDamage); }

// The tests mostly hit a body part and then read three things: `health`, the body's main receiver;
// `probe`, the notes of messages that reached the root in order; and the parts' physics.
// Tear-offs, the ragdoll push and the respawn delay need frames to pass before they can be seen.
class DamageModelTest : public kvtest::BodyTest {
protected:
    // Every rigid-body part of the body as alive or as a ragdoll.
    void ExpectParts(GameObject* body, bool ragdoll) {
        auto parts = body->GetComponentsInChildren<Rigidbody>();
        // Without this an empty list would skip the loop and pass unnoticed.
        ASSERT_FALSE(parts.empty());
        for (auto* part : parts) {
            const std::string& name = part->gameObject()->name();
            // Parts are on layer 11 alive and 12 as a ragdoll. The root, checked after the loop,
            // goes to 12 as well but is on 13 while alive.
            EXPECT_EQ(part->gameObject()->layer(), ragdoll ? 12 : 11) << name;
            EXPECT_EQ(part->isKinematic(), !ragdoll) << name;
            EXPECT_EQ(part->useGravity(), ragdoll) << name;
            EXPECT_EQ(part->GetComponent<Collider>()->isTrigger(), !ragdoll) << name;
        }
        EXPECT_EQ(body->layer(), ragdoll ? 12 : 13);
        EXPECT_EQ(body->GetComponent<Animation>()->enabled(), !ragdoll);
    }
    static bool Exists(const char* name) { return GameObject::Find(name) != nullptr; }
};

TEST_F(DamageModelTest, EachBodyPartScalesTheHitAndTellsTheRootFirst) {
    // From 100 health, a raw hit of 10 costs 30 on the head (x3), 10 on the chest (x1) and 5 on
    // the arm (x0.5).
    struct Case {
        const char* part;
        float damage;
        float left;
    } cases[] = {{kHead, 10, 70}, {kChest, 10, 90}, {kArm, 10, 95}};
    for (const auto& c : cases) {
        // A reset for each case gives a new body, so `health` and `probe` must be those set by the
        // `Spawn` that follows.
        Engine::Get().Reset();
        GameObject* body = Spawn();
        Transform* swat = Shooter("Swat");
        Hit(Part(body, c.part), swat, c.damage);
        EXPECT_FLOAT_EQ(health->health, c.left) << c.part;
        // The reaction runs on the body as it was before the hit.
        EXPECT_EQ(probe->notes, (std::vector<Note>{{"GetHit Shooter Swat", 100, false}})) << c.part;
        EXPECT_TRUE(Exists("BloodOrigin(Clone)")) << c.part;
    }
    // The loop resets the world before each case, so just the last case's blood is left to expire
    // here.
    Seconds(5.1f);
    EXPECT_FALSE(Exists("BloodOrigin(Clone)")) << "blood lasts 5 s";
}

TEST_F(DamageModelTest, HitsThatDoNotCount) {
    struct Case {
        const char* shooterTag;
        bool ignorePlayerDamage;
        bool countsTowardsTearOff;
    } cases[] = {
        {"Gangster", false, true},    // the body's own side: no damage, yet it tears
        {"MainCamera", true, false},  // a player shot on a body that ignores them: nothing at all
    };
    for (const auto& c : cases) {
        Engine::Get().Reset();
        GameObject* body = Spawn();
        health->ignorePlayerDamage = c.ignorePlayerDamage;
        health->SetPhysicsOff();  // hands the flag to the hit boxes
        Transform* from = Shooter(c.shooterTag);
        // Two raw hits of 25 make 50 on the arm, above the 40 that tears it, even where the
        // shooter's side costs the body no health.
        Hit(Part(body, kArm), from, 25);
        Hit(Part(body, kArm), from, 25);
        EXPECT_FLOAT_EQ(health->health, 100) << c.shooterTag;
        // Has to be checked before the frame runs: in the first case the tear-off then kills the
        // body, and that adds notes.
        EXPECT_TRUE(probe->notes.empty()) << c.shooterTag;
        EXPECT_FALSE(Exists("BloodOrigin(Clone)")) << c.shooterTag;
        Frames(1);
        EXPECT_EQ(health->dead, c.countsTowardsTearOff) << c.shooterTag;
    }
}

TEST_F(DamageModelTest, DeathSendsKillMainFirstThenRagdollsAndQueuesTwoSecondsLater) {
    GameObject* body = Spawn();
    auto* gun = Create("Gun", body->transform());
    health->weapon = gun->transform();
    Transform* swat = Shooter("Swat");
    Hit(Part(body, kChest), swat, 60);
    ASSERT_FALSE(health->dead);
    Hit(Part(body, kChest), swat, 40);  // exactly the health left kills
    EXPECT_EQ(probe->notes.back(), (Note{"KillMain", 0, false})) << "handlers see the body alive";
    EXPECT_TRUE(health->dead);
    ExpectParts(body, true);
    EXPECT_FALSE(gun->activeSelf());

    // The counter is static, so the test compares against its value at this point and not against
    // zero.
    const int waiting = LevelControl::enemiesWaitingForRespawn;
    // 1.9 s and then 2.1 s after the death bracket the two-second delay before the body joins the
    // line.
    Seconds(1.9f);
    EXPECT_FALSE(health->readyToRespawn);
    Seconds(0.2f);
    EXPECT_TRUE(health->readyToRespawn);
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, waiting + 1);

    // A hit on the corpse kills it again, but it waits on the line only once.
    Hit(Part(body, kChest), swat, 5);
    EXPECT_EQ(probe->Count("KillMain"), 2);
    // Waits out the second kill's own two seconds, so a second place on the line would have shown
    // by now.
    Seconds(2.1f);
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, waiting + 1);
}

TEST_F(DamageModelTest, ABodyPlacedByHandNeverJoinsTheLine) {
    GameObject* body = Spawn();
    health->wasBornInEditor = true;
    Hit(Part(body, kChest), Shooter("Swat"), 200);
    // Well past the two-second delay, so a body that was merely late would be caught.
    Seconds(3);
    EXPECT_TRUE(health->dead);
    EXPECT_FALSE(health->readyToRespawn);
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 0);
}

TEST_F(DamageModelTest, MainReviveRestoresHealthLayersAndTheGun) {
    GameObject* body = Spawn();
    auto* gun = Create("Gun", body->transform());
    health->weapon = gun->transform();
    // Set on the body alone. The boxes learn of it through the revival, which the last check
    // relies on. The killing shot comes from "Swat" and not the player, so the flag does not stop
    // it.
    health->ignorePlayerDamage = true;
    Hit(Part(body, kChest), Shooter("Swat"), 200);
    // Lets the body join the line first, so the revival has a `readyToRespawn` to clear.
    Seconds(2.1f);
    ASSERT_TRUE(health->readyToRespawn);
    body->SendMessage(korvane::kMainRevive);
    EXPECT_FALSE(health->dead);
    EXPECT_FALSE(health->readyToRespawn);
    EXPECT_FLOAT_EQ(health->health, health->defaultHealth);
    EXPECT_TRUE(gun->activeSelf());
    ExpectParts(body, false);
    EXPECT_TRUE(Part(body, kHead)->ignorePlayerDamage) << "the body's flag reaches every hit box";
}

TEST_F(DamageModelTest, ARevivalWithinTwoSecondsOfADeathKeepsTheLineRight) {
    GameObject* body = Spawn();
    Transform* swat = Shooter("Swat");
    Hit(Part(body, kChest), swat, 200);
    Seconds(1);
    health->Revive();
    Seconds(0.5f);
    Hit(Part(body, kChest), swat, 200);  // dies again before the first death's call was due
    // The deaths are at 0 s and 1.5 s, and it is now 2.5 s. The first death's call was due at 2 s,
    // so a false flag here shows that it did not act on the second death.
    Seconds(1);
    EXPECT_FALSE(health->readyToRespawn) << "the second death waits its own 2 s";
    // At 3.6 s the second death's call, due at 3.5 s, has run. The count of one shows that the
    // first death added no place of its own.
    Seconds(1.1f);
    EXPECT_TRUE(health->readyToRespawn);
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 1);
}

TEST_F(DamageModelTest, ALimbTearsOffAfterTheFrameOnlyAboveFortyRawDamage) {
    // Raw damage is summed over the frame before the arm's x0.5. So 25 + 25 = 50 tears although it
    // costs just 25 health, while 40 in one hit or as 20 + 20 is at the limit and does not.
    struct Case {
        std::vector<float> hits;
        bool torn;
    } cases[] = {{{25, 25}, true}, {{40}, false}, {{20, 20}, false}};
    for (const auto& c : cases) {
        Engine::Get().Reset();
        GameObject* body = Spawn();
        DamageReciever* arm = Part(body, kArm);
        Transform* swat = Shooter("Swat");
        for (float d : c.hits) Hit(arm, swat, d);
        EXPECT_FALSE(health->dead) << "not before the after-frame step";
        Frames(1);
        EXPECT_EQ(health->dead, c.torn) << c.hits.size();
        // Tearing hides the limb by shrinking it in x and y to 0.01 and leaving z at 1. Comparing
        // with `c.torn` also checks that an untorn arm keeps its scale.
        EXPECT_EQ(arm->transform()->localScale() == Vector3(0.01f, 0.01f, 1), c.torn);
        EXPECT_EQ(Exists("MeatExplosion(Clone)"), c.torn);
        EXPECT_EQ(probe->Count("BloodyKill"), c.torn ? 1 : 0);
        Frames(1);
        EXPECT_FALSE(health->dead && !c.torn) << "a frame's damage does not carry over";
    }
}

TEST_F(DamageModelTest, ATearOffAsksForTwoSecondsOfBulletTimeOnDrawsAboveSeventy) {
    // Find one seed whose first draw is above 70 and one below.
    std::vector<std::pair<uint64_t, bool>> seeds;
    // The first seed is taken whichever side it falls on, then the search goes on to the first
    // seed on the other side. The draw has to use the same range as the tear-off, or the seeds
    // would predict nothing.
    for (uint64_t s = 1; seeds.size() < 2 && s < 100; ++s) {
        Random::Seed(s);
        const bool slows = Random::Range(0.0f, 100.0f) > 70;
        if (seeds.empty() || seeds[0].second != slows) seeds.emplace_back(s, slows);
    }
    ASSERT_EQ(seeds.size(), 2u);
    for (auto [seed, slows] : seeds) {
        Engine::Get().Reset();
        GameObject* body = Spawn();
        auto* gui = Create("_global")->AddComponent<kvtest::BulletTimeGui>();
        LevelControl::gameGui = gui;
        // The hit also kills at once through health, since 81 x 3 = 243, so `dead` below does not
        // by itself prove the tear-off; the bullet-time request does that for the high draw.
        Hit(Part(body, kHead), Shooter("Swat"), 81);  // 2 x 40 to tear the head
        // Seeded after the hit, so that any draws made while handling the hit cannot use up the
        // one that decides on bullet time in the coming frame.
        Random::Seed(seed);
        Frames(1);
        ASSERT_TRUE(health->dead);
        EXPECT_EQ(gui->requests, slows ? std::vector<float>{2} : std::vector<float>{}) << seed;
    }
}

TEST_F(DamageModelTest, ALimbTornOffACorpseKillsAgainWithoutASecondPlaceOnTheLine) {
    GameObject* body = Spawn();
    Transform* swat = Shooter("Swat");
    Hit(Part(body, kChest), swat, 200);
    Frames(1);
    Hit(Part(body, kArm), Shooter("Gangster"), 41);  // uncounted, yet it tears
    Frames(1);
    // The "Gangster" shot leaves no "GetHit" note, being from the body's own side. The second
    // "KillMain" comes from the tear-off, which sends it before "BloodyKill".
    EXPECT_EQ(probe->Names(), (std::vector<std::string>{"GetHit Shooter Swat", "KillMain", "KillMain", "BloodyKill"}));
    Seconds(2.5f);
    EXPECT_EQ(LevelControl::enemiesWaitingForRespawn, 1);
}

TEST_F(DamageModelTest, TheLastHitsPushReachesTheRagdollOnceInItsFirstDeadFrame) {
    GameObject* body = Spawn();
    DamageReciever* chest = Part(body, kChest);
    Transform* swat = Shooter("Swat");  // in front, along +z
    // Half the health goes, so the body lives and the push of 8 is stored on the chest without
    // being applied.
    Hit(chest, swat, 50, 8);
    Frames(1);
    EXPECT_FLOAT_EQ(chest->newForce, 8) << "kept while the body lives";
    Hit(chest, Shooter("Swat"), 50, 8);
    Frames(1);
    // The stored push is cleared once it has been used, so later frames cannot add it to the
    // ragdoll again.
    EXPECT_FLOAT_EQ(chest->newForce, 0);
    const Vector3 v = chest->GetComponent<Rigidbody>()->velocity();
    EXPECT_LT(v.z, -5) << "away from the shooter";
}

TEST_F(DamageModelTest, GrenadeRules) {
    // The four sources differ in how they can be recognised: by layer 20, by a `Grenade`
    // component, by a `ZilGrenade` component, or by none of these.
    enum Source { Plain, GrenadeLayer, HandGrenade, BossGrenade };
    struct Case {
        bool ignoreGrenades;
        Source source;
        float left;
    } cases[] = {
        {false, GrenadeLayer, 80},                            // x grenadeDamage (2)
        {false, HandGrenade, 80},  {false, BossGrenade, 90},  // anything else in full
        {false, Plain, 90},        {true, BossGrenade, 100},  // the only source a grenade-proof body drops
        {true, HandGrenade, 90},                              // in full
        {true, GrenadeLayer, 90},
    };
    for (const auto& c : cases) {
        Engine::Get().Reset();
        Spawn();
        health->ignoreGrenades = c.ignoreGrenades;
        health->grenadeDamage = 2;
        Transform* source = Shooter("Blast", c.source == GrenadeLayer ? 20 : 0);
        source->gameObject()->SetActive(false);  // a body only, no fuse
        if (c.source == HandGrenade) source->gameObject()->AddComponent<korvane::Grenade>();
        if (c.source == BossGrenade) source->gameObject()->AddComponent<korvane::ZilGrenade>();
        // Sent to the root and not to a hit box, so no body-part multiplier applies. A hit of 10
        // leaves 90 in full, 80 when doubled by `grenadeDamage`, and 100 when dropped. Setting
        // `ignoreGrenades` removes the doubling, but it drops the hit only for the boss grenade.
        health->gameObject()->SendMessage(korvane::kGetDamage, korvane::DamageParams(source, {0, 1, 0}, 0, 10));
        EXPECT_FLOAT_EQ(health->health, c.left) << c.ignoreGrenades << " " << c.source;
    }
}

TEST_F(DamageModelTest, RevivalPullsTheArrowsOut) {
    GameObject* body = Spawn();
    // Hung under the chest and not the root, so the revival has to reach arrows deeper in the
    // hierarchy.
    auto* arrow = Create("Arrow", body->transform()->Find(kChest));
    arrow->SetActive(false);
    arrow->AddComponent<korvane::ArrowBleed>();
    arrow->SetActive(true);
    Hit(Part(body, kChest), Shooter("Swat"), 200);
    health->Revive();
    Frames(1);
    EXPECT_EQ(GameObject::Find("Arrow"), nullptr);
}

TEST_F(DamageModelTest, ArenaModeKnocksDownUntilAHandlerMakesItReal) {
    GameObject* body = Spawn();
    health->arenaMode = true;
    Transform* swat = Shooter("Swat");
    // More than the full health, which outside arena mode would be a death. Here the layers change
    // as for a ragdoll, but `dead` stays false and the parts stay under animation.
    Hit(Part(body, kChest), swat, 150);
    EXPECT_FALSE(health->dead);
    EXPECT_EQ(body->layer(), 12);
    EXPECT_EQ(body->transform()->Find(kChest)->gameObject()->layer(), 12);
    EXPECT_TRUE(body->GetComponent<Animation>()->enabled()) << "still animated";
    EXPECT_TRUE(body->transform()->Find(kChest)->GetComponent<Rigidbody>()->isKinematic());
    Hit(Part(body, kChest), swat, 1);
    EXPECT_EQ(probe->Count("KillMain"), 2) << "every hit at no health kills again";

    // A handler that clears the flag turns the next kill into a death.
    health->arenaMode = false;
    // Health is already used up, so a hit of 1 is enough to kill. The flag is read at each kill,
    // so clearing it now turns this one into a real death and ragdoll.
    Hit(Part(body, kChest), swat, 1);
    EXPECT_TRUE(health->dead);
    ExpectParts(body, true);
}

TEST_F(DamageModelTest, ForwardModePassesTheHitOnUnscaled) {
    auto* target = Create("Sentry");
    auto* taker = target->AddComponent<DamageTaker>();
    auto* plate = Create("Plate", target->transform());
    auto* box = plate->AddComponent<DamageReciever>();
    // In this mode the box hands the hit to `mainReciever` by message, so the target needs no body
    // health at all. The multiplier of 5 is set to show that it is not applied: 7 goes in and 7
    // comes out.
    box->sendMessageMode = true;
    box->damageMultiplyer = 5;
    box->mainReciever = target;
    Frames(1);
    Hit(box, Shooter("MainCamera"), 7);
    EXPECT_EQ(taker->damage, std::vector<float>{7});

    // The box checks its own flag even when it forwards, so the player's 8 never reaches the
    // target while the 9 from "Swat" does.
    box->ignorePlayerDamage = true;
    Hit(box, Shooter("MainCamera"), 8);
    Hit(box, Shooter("Swat"), 9);
    EXPECT_EQ(taker->damage, (std::vector<float>{7, 9})) << "only the player's shot is dropped";

    box->mainReciever = plate;  // a box that names itself would come back to itself
    Hit(box, Shooter("Swat"), 7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "hit box 'Plate' forwards to itself: hit dropped"));
}

}  // namespace
