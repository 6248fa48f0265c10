// The player's weapons through the game's loop: walking over a box of rounds
// takes them, a pistol lying ahead is picked up with the action button and
// switched to and from, a grenade is taken by walking over it, and the
// thrown grenade's blast hurts the thug standing where it lands.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "player/grenade.h"
#include "player/motor_motion_input.h"
#include "player/player_messages.h"
#include "player/proto_weapon.h"
#include "support/weapon_fixture.h"

namespace {

// A box of pistol rounds: it gives them once.
class RoundsBox : public engine::Component {
    KV_COMPONENT(RoundsBox, engine::Component)
public:
    int rounds = 12;
    void PickAmmo(engine::GameObject* picker) {
        auto* weapons = picker ? picker->GetComponent<korvane::WeaponController>() : nullptr;
        if (weapons == nullptr || rounds == 0) return;
        weapons->AddMm42(rounds);
        rounds = 0;
    }
};
KV_REGISTER(RoundsBox) { t.Method(korvane::kPickAmmo, &RoundsBox::PickAmmo); }

// The weapon base's part of a pick-up: in hand, the weapon is no item any more.
class HandGun : public korvane::ProtoWeapon {
    KV_COMPONENT(HandGun, korvane::ProtoWeapon)
public:
    void Setup() override {
        if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    }
};
KV_REGISTER(HandGun) {}

class WeaponPickupTest : public kvtest::WeaponTest {
protected:
    // Walks forward with the stick until the player's feet pass `z`.
    void WalkTo(float z) {
        auto* motion = player->GetComponent<korvane::MotorMotionInput>();
        for (int frame = 0; frame < 600 && player->transform()->position().z < z; ++frame) {
            motion->movementVector = {0, 1, 0};
            Frames(1);
        }
        motion->movementVector = {0, 0, 0};
        Frames(20);
    }
};

TEST_F(WeaponPickupTest, RoundsAPistolAndAGrenadeArePickedUpAndTheGrenadeHurtsAThug) {
    engine::Physics::IgnoreLayerCollision(8, 20);  // the player's own grenade leaves his hand
    Build();
    Item("Rounds", "Ammo", {0, 0.2f, 2})->AddComponent<RoundsBox>();
    engine::Transform* usp = CatalogueWeapon(1);
    usp->gameObject()->AddComponent<HandGun>()->id = 1;
    usp->SetPosition({0, 0.2f, 4});
    usp->gameObject()->SetLayer(kItemsLayer);
    usp->gameObject()->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    Item("GrenadePickup", "Grenade", {0, 0.2f, 6});
    kvtest::Target* thug = Body("Thug", {0, 1, 14}, kHitBoxLayer, "Gangster", 0.4f);

    WalkTo(2);
    EXPECT_EQ(wc->mm42, 12);
    EXPECT_EQ(gui->logMessageGui->text(), "Picked up 12 pistol rounds");

    WalkTo(4);
    EXPECT_EQ(gui->messageTextGui->text(), "Pick up USP Tactical");
    EXPECT_TRUE(wc->actionButtonIsActive);
    psm->ActionState();
    Seconds(1.5f);  // the pick-up clip
    EXPECT_EQ(wc->currentWeapon, 2);
    EXPECT_EQ(wc->weapons[2].get(), usp);
    EXPECT_EQ(usp->parent(), wc->handTransform.get()) << "in the player's hand";
    psm->WeaponSwitchState();
    EXPECT_EQ(wc->currentWeapon, 1);
    psm->WeaponSwitchState();
    EXPECT_EQ(wc->currentWeapon, 2);

    WalkTo(6);
    EXPECT_EQ(wc->grenades, 1);
    EXPECT_EQ(wc->action.stateName(), "AimGrenade") << "nothing near, a grenade in hand";
    psm->ActionState();
    psm->GrenadeDisaim();
    EXPECT_EQ(wc->grenades, 0);
    Seconds(2);
    const engine::Vector3 landed = wc->grenadeScript->transform()->position();
    ASSERT_FALSE(thug->hits.empty()) << "the grenade went off at " << landed.x << " " << landed.y << " " << landed.z;
    EXPECT_GT(thug->hits[0].damage, 20);
    EXPECT_TRUE(usp->gameObject()->activeSelf()) << "the pistol is back in hand";
}

}  // namespace
