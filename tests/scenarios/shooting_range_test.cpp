// The player from its template holds the catalogue's pistol and keeps the
// trigger pulled at a dummy with hit boxes: the magazine drops shot by shot,
// the dummy is hit, and the empty magazine is reloaded from the reserve
// while the player is held still.
#include <fmt/format.h>

#include "core/weapon_loader.h"
#include "engine/math/vector.h"
#include "support/held_weapon_fixture.h"
#include "support/weapon_fixture.h"

namespace range {

using namespace engine;

// Stands in for the controller's trigger: one fire request every frame, as
// the aimed player makes while the button is held.
class HeldTrigger : public Component {
    KV_COMPONENT(HeldTrigger, Component)
public:
    Ref<korvane::ProtoWeapon> weapon;
    void Update() override {
        if (weapon) weapon->Fire();
    }
};

KV_REGISTER(HeldTrigger) {}

class ShootingRangeTest : public kvtest::HeldWeaponTest {
protected:
    void SetUp() override {
        HeldWeaponTest::SetUp();
        motion->SetEnabled(true);
        Frames(3);  // the rig settles behind the player
        Transform* eye = korvane::MotorMotionInput::cameraHolder.get();
        const Vector3 aim = eye->position() + eye->forward() * 10.0f;
        auto* dummy = Create("Dummy");
        dummy->SetLayer(kvtest::kBotLayer);
        dummy->transform()->SetPosition(aim);
        dummy->transform()->SetRotation(eye->rotation());
        chest = HitBoxAt("Chest", aim, {1, 1, 0.3f});
        head = HitBoxAt("Head", aim + Vector3(0, 0.7f, 0), {0.4f, 0.4f, 0.3f});
        chest->transform()->SetParent(dummy->transform(), true);
        head->transform()->SetParent(dummy->transform(), true);

        wc->mm42 = 30;
        Transform* usp = korvane::WeaponLoader::GetWeaponById(1);
        ASSERT_NE(usp, nullptr) << log.Dump();
        pistol = Hold(usp->GetComponent<korvane::ProtoWeapon>());
        player->AddComponent<HeldTrigger>()->weapon = pistol;
    }
    std::size_t HitsTaken() { return Hits(chest).size() + Hits(head).size(); }

    GameObject* chest = nullptr;
    GameObject* head = nullptr;
    korvane::ProtoWeapon* pistol = nullptr;
};

TEST_F(ShootingRangeTest, TheMagazineDropsTheDummyIsHitAndAnEmptyMagazineReloads) {
    EXPECT_EQ(gui->weaponIconTextGui->text(), "12/18");
    Seconds(1.2f);  // a shot every third of a second
    EXPECT_GE(pistol->bulletsInMag, 7);
    EXPECT_LE(pistol->bulletsInMag, 9);
    EXPECT_EQ(HitsTaken(), static_cast<std::size_t>(12 - pistol->bulletsInMag));
    EXPECT_EQ(wc->mm42, 18 + pistol->bulletsInMag);
    EXPECT_EQ(gui->weaponIconTextGui->text(), fmt::format("{}/18", pistol->bulletsInMag));

    for (int i = 0; i < 600 && !pistol->reloading; ++i) Frames(1);
    ASSERT_TRUE(pistol->reloading);
    EXPECT_EQ(HitsTaken(), 12u);
    EXPECT_TRUE(psm->lockedState);  // held still while reloading
    EXPECT_EQ(wc->mm42, 18);

    Seconds(1.6f);  // the body's reload clip is 1.5 s
    EXPECT_FALSE(pistol->reloading);
    EXPECT_FALSE(psm->lockedState);
    EXPECT_GE(pistol->bulletsInMag, 11);  // firing again
    EXPECT_EQ(pistol->totalBulletsOfType, 6);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace range

namespace range {

// The whole road with the game's own controller: the player aims with the
// automatic trigger on, the controller fires the default pistol from slot 1
// once a hit box has been under the crosshair for 0.2 s, and the pistol that
// never runs out reloads itself when its magazine is spent.
class AutomaticRangeTest : public kvtest::WeaponTest {};

TEST_F(AutomaticRangeTest, TheDefaultPistolFiresAtAHitBoxUnderTheCrosshairAndReloadsWhenEmpty) {
    Build();
    player->GetComponent<korvane::MotorMotionInput>()->SetEnabled(false);
    Transform* holder = korvane::MotorMotionInput::cameraHolder.get();
    holder->SetPositionAndRotation({0, 1.6f, 0}, kIdentity);
    kvtest::Target* dummy = Body("Dummy", {0, 1.6f, 10}, kHitBoxLayer, "Gangster", 0.5f);
    auto* pistol = wc->currentWeaponScript.get();
    ASSERT_NE(pistol, nullptr);
    ASSERT_EQ(wc->currentWeapon, 1);
    EXPECT_EQ(pistol->bulletsInMag, 12);

    psm->aimed = true;
    wc->trigger = true;
    int emptied = 0;
    for (int frame = 0; frame < 7 * 60; ++frame) {
        Frames(1);
        wc->AimWeapon();
        if (pistol->bulletsInMag == 0) ++emptied;
    }
    EXPECT_GE(dummy->hits.size(), 14u);  // 12, the 1.5 s reload, then more
    EXPECT_FLOAT_EQ(dummy->hits[0].damage, 35);
    EXPECT_EQ(dummy->hits[0].shootSource.get(), holder);
    EXPECT_GT(emptied, 0);
    EXPECT_GT(pistol->bulletsInMag, 0);
    EXPECT_EQ(gui->weaponIconTextGui->text(), std::to_string(pistol->bulletsInMag));  // shown without a reserve
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace range
