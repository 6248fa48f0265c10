// Every soldier template loads and runs its first frames without a warning,
// with the parts its kind needs where its code looks for them.
#include <string>

#include "enemies/grom_special_ubot.h"
#include "enemies/hit_guy.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/melee_guy_ubot_ext.h"
#include "enemies/shield.h"
#include "enemies/shield_guy.h"
#include "enemies/ubot.h"
#include "enemies/ubot_animation.h"
#include "enemies/ubot_weapon.h"
#include "engine/anim/animation.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "support/soldier_kinds_fixture.h"

namespace {

using engine::GameObject;

constexpr const char* kHand = kvtest::kSoldierHand;

using SoldierTemplatesTest = kvtest::SoldierKindsTest;

TEST_F(SoldierTemplatesTest, EveryKindLoadsAndStartsCleanly) {
    // The gun column decides whether UbotWeapon has to be present or absent. The brawler and the
    // melee fighter must not have one, while the shield soldier carries a gun as well as its
    // shield.
    struct Case {
        const char* key;
        const char* tag;
        bool gun;
    } cases[] = {
        {"Thug/ShotgunGuy", "Gangster", true},   {"Swat/Rifleman", "Swat", true},
        {"Special/GromHeavy", "Swat", true},     {"Special/GromSpecial", "Swat", true},
        {"Thug/HitGuy", "Gangster", false},      {"Thug/MeleeGuy", "Gangster", false},
        {"Swat/ShieldGuy", "Swat", true},
    };
    for (const Case& c : cases) {
        GameObject* go = Make(c.key);
        // A null soldier ends the whole test here, because every later check dereferences it.
        ASSERT_NE(go, nullptr) << c.key;
        // Has to be looked up before the frames below run, as it is no longer a child afterwards.
        EXPECT_NE(go->transform()->Find("BootTrace"), nullptr) << c.key;  // detached once the voice starts
        Frames(2);
        EXPECT_EQ(go->tag(), c.tag) << c.key;
        EXPECT_EQ(go->layer(), 13) << c.key;
        EXPECT_NE(go->GetComponent<korvane::Ubot>(), nullptr) << c.key;
        // The knife and the level ask the body's one enemy component: the soldier.
        EXPECT_EQ(go->GetComponent<korvane::ProtoEnemy>(), go->GetComponent<korvane::Ubot>()) << c.key;
        EXPECT_NE(go->GetComponent<korvane::UbotAnimation>(), nullptr) << c.key;
        EXPECT_EQ(go->GetComponent<korvane::UbotWeapon>() != nullptr, c.gun) << c.key;
        const auto* rec = go->GetComponent<korvane::MainDamageReciever>();
        ASSERT_NE(rec, nullptr) << c.key;
        // The body keeps the very key it was made from, without the "Prefabs/Enemies/" in front.
        EXPECT_EQ(rec->respawnPath, c.key);
        engine::Transform* t = go->transform();
        for (const char* path : {"metarig/BlobShadowProjector", "metarig/hips/spine/chest/neck/head/Mask",
                                 "metarig/hips/thigh_L", "metarig/hips/thigh_R", kHand})
            EXPECT_NE(t->Find(path), nullptr) << c.key << " " << path;
        if (c.gun) {
            // The gun is taken as the first child of its holder, whatever its name, and both its
            // parts must be direct children of it.
            engine::Transform* gun = t->Find(kvtest::kSoldierGunHolder)->GetChild(0);
            EXPECT_NE(gun->Find("Muzzle"), nullptr) << c.key;
            EXPECT_NE(gun->Find("Flash"), nullptr) << c.key;
        }
        // A soldier placed without a level's patrol groups says so, and goes on.
        const std::size_t noPatrol = log.Count(engine::LogLevel::Warning, "Patrol points have no childs");
        // The expected patrol warnings are taken out of the total: one of them and nothing else
        // gives 1 - 1 + 0 = 0. They are counted among all warnings too, so the unsigned
        // subtraction cannot wrap round.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) - noPatrol + log.Count(engine::LogLevel::Error), 0u)
            << c.key << "\n"
            << log.Dump();
        // Keeps the next kind's counts free of this one's messages.
        log.Clear();
    }
}

TEST_F(SoldierTemplatesTest, TheSoldiersClipsSitUnderTheirStatesWithTheVariantsClips) {
    GameObject* go = Make("Swat/Rifleman");
    auto* anim = go->GetComponent<engine::Animation>();
    // No frame has run yet, so the states must come with the soldier as Make returns it. A length
    // above zero shows that a real clip sits under the name.
    for (const char* state :
         {"Stay", "Walk", "Run", "TurnARight", "TurnALeft", "RunToStop", "Aim", "Shoot", "Reload", "BackStab",
          "FrontStab", "GetHit0", "GetHit1", "Turn", "Strafe", "TiltLeft", "TiltRight", "HearSound"})
        EXPECT_GT(anim->State(engine::Name(state)).length(), 0) << state;

    GameObject* brawler = Make("Thug/HitGuy");
    Frames(1);
    auto* punches = brawler->GetComponent<engine::Animation>();
    // Each punch must call HurtTarget exactly once, since a second event in the clip would land a
    // second blow.
    for (const char* punch : {"Punch01", "Punch02"}) {
        const engine::AnimationState& s = punches->State(engine::Name(punch));
        EXPECT_EQ(s.layer(), 16) << punch;
        ASSERT_EQ(s.clip()->events().size(), 1u) << punch;
        EXPECT_EQ(s.clip()->events()[0].method, engine::Name("HurtTarget")) << punch;
    }
    // Read without running a frame, so the shield references must already be in place when the
    // soldier is made.
    GameObject* shielded = Make("Swat/ShieldGuy");
    auto* guy = shielded->GetComponent<korvane::ShieldGuy>();
    ASSERT_TRUE(guy->shieldRef);
    EXPECT_NE(guy->shieldRef->GetComponent<korvane::Shield>(), nullptr);
    EXPECT_NE(guy->newShieldPref, nullptr);
}

TEST_F(SoldierTemplatesTest, AGunWithoutItsPartsIsLoggedAndTheSoldierStillFires) {
    // The paths start at the gun holder. The first two cases take one part off the gun; the last
    // takes the whole gun and leaves the holder empty.
    struct Case {
        const char* what;
        const char* removed;  // under the gun holder
        const char* warning;
    } cases[] = {
        {"no muzzle", "Gun/Muzzle", "has no \"Muzzle\" renderer"},
        {"no flash", "Gun/Flash", "has no \"Flash\" light"},
        {"no gun", "Gun", "has no gun model in its hand"},
    };
    for (const Case& c : cases) {
        // Made directly from the template, so that the part can be taken away before the soldier's
        // first frame, the one in which the missing part is logged.
        GameObject* go = engine::Instantiate(engine::Resources::Load<engine::Template>("Prefabs/Enemies/Swat/Rifleman"),
                                             {0, 0, 0}, engine::kIdentity);
        engine::Transform* holder = go->transform()->Find(kvtest::kSoldierGunHolder);
        engine::Transform* part = holder->Find(c.removed);
        // Detached first, so that the holder's child count below no longer includes the part,
        // whenever Destroy takes effect.
        part->SetParent(nullptr);
        engine::Destroy(part->gameObject());
        auto* gun = go->GetComponent<korvane::UbotWeapon>();
        // Points the weapon script at what is left in the hand: the stripped gun in the first two
        // cases, null in the last.
        gun->weapon = holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
        Frames(1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << c.what << "\n" << log.Dump();
        const int before = gun->bulletsLeft;
        gun->Fire({0, 0, 1});
        // One bullet fewer shows that the shot went through without a muzzle, a flash or even a
        // gun model.
        EXPECT_EQ(gun->bulletsLeft, before - 1) << c.what;
        // Takes this soldier out of play before the next case, whose warning must come from its
        // own soldier.
        go->SetActive(false);
        log.Clear();
    }
}

}  // namespace
