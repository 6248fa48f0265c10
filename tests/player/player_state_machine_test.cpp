// The lock protocol, the timed actions, external actions, carrying, the timed
// turn and the camera fly-to.
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "player/player_messages.h"
#include "support/player_fixture.h"

namespace {

using namespace engine;
using korvane::PlayerStateMachine;

// A level object that counts "EndAction" and when it came.
class Lever : public Component {
    KV_COMPONENT(Lever, Component)
public:
    int ended = 0;
    // Stays at -1 until the first message; a later one overwrites it.
    float endedAt = -1;
    void EndAction() {
        ++ended;
        endedAt = Time::time();
    }
};
// Binds the message to the method, so the state machine can reach a lever without knowing its
// type.
KV_REGISTER(Lever) { t.Method(korvane::kEndAction, &Lever::EndAction); }

// Gives the cases a standing player and clips of known length. They call the state machine
// directly, then run the clock just past a clip's end and look at what has come back. The lock and
// the motor's canControl are checked separately because they do not move together: a reload locks
// but leaves the motor on, and an external action unlocks before control returns.
class StateMachineTest : public kvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildLevel();
        Frames(2);
        pull = AnimationClip::Make("PullLever", 1.0f);
        carry = AnimationClip::Make("PickBattery", 0.5f);
        drop = AnimationClip::Make("PutBattery", 0.4f);
    }
    Lever* MakeLever(const std::string& name) { return Create(name)->AddComponent<Lever>(); }

    // The state machine is handed raw pointers to these, so the fixture keeps the clips alive
    // while frames run.
    std::unique_ptr<AnimationClip> pull, carry, drop;
};

TEST_F(StateMachineTest, AnExternalActionLocksEndsByMessageAndKeepsControlOffUntilReleased) {
    Lever* lever = MakeLever("Lever");
    Lever* other = MakeLever("Other");
    float start = Time::time();
    // The action lasts 1.0 s, and the lever is the caller that hears its end.
    psm->ExternalAction(pull.get(), 1.0f, 0.1f, lever->gameObject(), true);
    EXPECT_TRUE(psm->lockedState);
    EXPECT_FALSE(motor->canControl);
    EXPECT_FALSE(pistol->activeSelf());
    EXPECT_EQ(Clip(Name("PullLever")).layer(), 100);

    // Refused while locked: no clip change, no second "EndAction" later.
    psm->ExternalAction(pull.get(), 0.2f, other->gameObject(), true);
    // Also far past the 0.2 s of the refused action, which would have reached the other lever by
    // now.
    Seconds(1.1f);
    EXPECT_EQ(lever->ended, 1);
    // The tolerance is a little more than one frame of 1/60 s.
    EXPECT_NEAR(lever->endedAt - start, 1.0f, 0.02f);
    EXPECT_EQ(other->ended, 0);
    EXPECT_FALSE(psm->lockedState);
    EXPECT_FALSE(motor->canControl) << "control stays off until the object lets go";

    // The lock went by itself when the time ran out, but control and the hidden pistol return only
    // with this call.
    psm->EndExternalAction(true);
    EXPECT_TRUE(motor->canControl);
    EXPECT_TRUE(pistol->activeSelf());
}

TEST_F(StateMachineTest, AForcedExternalActionIsNeverRefusedAndTakesOverTheCaller) {
    Lever* first = MakeLever("First");
    Lever* second = MakeLever("Second");
    psm->ExternalAction(pull.get(), 0.5f, first->gameObject(), false);
    EXPECT_TRUE(pistol->activeSelf()) << "hideWeapon false keeps the weapon in hand";
    // Accepted although the first action still holds the lock. The first end stays pending, and
    // the caller is looked up when an end fires, so the second lever hears both, at 0.5 s and at
    // 0.8 s.
    psm->ExternalActionForced(pull.get(), 0.8f, second->gameObject(), true);
    Seconds(1.0f);
    EXPECT_EQ(first->ended, 0);
    EXPECT_EQ(second->ended, 2) << "both pending ends go to the newer caller";
}

TEST_F(StateMachineTest, ALockedPlayerRefusesEveryCommand) {
    psm->LockState();
    psm->FireState();
    psm->WeaponSwitchState();
    psm->GrenadeDisaim();
    psm->AimCamera();
    psm->FrontMeleeAttack();
    // Gives a command that was wrongly queued instead of refused the time to show itself.
    Frames(3);
    EXPECT_EQ(weapons->fired, 0);
    EXPECT_EQ(weapons->switched, 0);
    EXPECT_EQ(weapons->thrown, 0) << "no grenade in the middle of a locked action";
    EXPECT_FALSE(psm->aimed);
    EXPECT_TRUE(motor->canControl) << "a refused melee attack leaves control alone";

    // The same commands go through once the lock is gone; switching refuses aiming.
    psm->UnlockState();
    psm->FireState();
    psm->WeaponSwitchState();
    EXPECT_EQ(weapons->fired, 1);
    EXPECT_EQ(weapons->switched, 1);
    // Aiming is a bar of its own: the player is unlocked here, yet the next switch is refused and
    // the count stays at 1.
    psm->AimCamera();
    psm->WeaponSwitchState();
    EXPECT_EQ(weapons->switched, 1);
    psm->GrenadeDisaim();
    EXPECT_EQ(weapons->thrown, 0) << "releasing the grenade while aimed does nothing";
}

TEST_F(StateMachineTest, TheAimButtonStabsOnlyAnEnemyInReachOfAFreePlayer) {
    // Nobody is in reach at this first press. The second has an enemy but no control, so the stab
    // count must still be zero after both.
    psm->AimButtonAction();
    weapons->enemyInReach = true;
    motor->canControl = false;
    psm->AimButtonAction();
    EXPECT_EQ(weapons->stabbed, 0);
    motor->canControl = true;
    psm->AimButtonAction();
    EXPECT_EQ(weapons->stabbed, 1);
}

TEST_F(StateMachineTest, DeadBodiesWithinAReachArePushedAway) {
    // Gravity is off, so that the velocity read later comes from pushes and contacts alone.
    auto makeBody = [&](const char* name, const Vector3& at, int layer) {
        auto* go = Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->SetRadius(0.1f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        return rb;
    };
    Vector3 feet = player->transform()->position();
    // The two bodies lie equally far from the feet on opposite sides and differ only in layer: 12
    // is pushed, 13 is not.
    Rigidbody* dead = makeBody("Dead", feet + Vector3(0.3f, 0, 0), 12);
    Rigidbody* living = makeBody("Living", feet + Vector3(-0.3f, 0, 0), 13);
    Frames(1);
    EXPECT_GT(dead->velocity().x, 10.0f) << "an impulse of 20 away from the player";
    EXPECT_LT(glm::length(living->velocity()), 1.0f) << "only the touch of the player's capsule";
}

TEST_F(StateMachineTest, AWeaponPickUpChangesHandsAtTheClipsEndAndUnlocks03sLater) {
    // The action button runs whatever method is stored here; this stands in for a weapon found on
    // the ground.
    weapons->action.Set(weapons, &korvane::WeaponController::AddWeapon);
    psm->ActionState();
    psm->ActionState();  // refused: the first one is running
    EXPECT_TRUE(psm->lockedState);
    EXPECT_FALSE(motor->canControl);
    // The clip ends at 1.0 s. The checks fall at 0.95 s, before the weapon is added, at 1.05 s,
    // when it is added but the lock still holds, and at 1.35 s, past the unlock at 1.3 s.
    Seconds(0.95f);
    EXPECT_EQ(weapons->added, 0);
    Seconds(0.1f);
    // Exactly one, which also shows that the second press above left no pending pick-up behind.
    EXPECT_EQ(weapons->added, 1);
    EXPECT_TRUE(psm->lockedState);
    Seconds(0.3f);
    EXPECT_FALSE(psm->lockedState);
    EXPECT_TRUE(motor->canControl);
}

TEST_F(StateMachineTest, TimedActionsLeaveTheMotorOnForReloadAndHealing) {
    psm->ReloadState();
    EXPECT_TRUE(psm->lockedState);
    EXPECT_TRUE(motor->canControl);
    // The reload is ended by hand here, without waiting for a clip, while the healing below ends
    // on its own.
    psm->EndReloading();
    EXPECT_FALSE(psm->lockedState);

    psm->StartHealing();
    EXPECT_FALSE(pistol->activeSelf());
    EXPECT_TRUE(motor->canControl);
    Seconds(2.05f);  // the injection clip
    EXPECT_FALSE(psm->lockedState);
    EXPECT_TRUE(pistol->activeSelf());
}

TEST_F(StateMachineTest, AMeleeAttackShowsTheKnifeAndGivesTheGunBackAfterItsClip) {
    psm->FrontMeleeAttack();
    EXPECT_TRUE(knife->activeSelf());
    EXPECT_FALSE(pistol->activeSelf());
    EXPECT_FALSE(motor->canControl);
    // The knife, the gun, control and the lock are all restored by the end of the attack's clip,
    // with no further call.
    Seconds(1.55f);
    EXPECT_FALSE(knife->activeSelf());
    EXPECT_TRUE(pistol->activeSelf());
    EXPECT_TRUE(motor->canControl);
    EXPECT_FALSE(psm->lockedState);

    // With the knife itself in hand it stays in hand.
    weapons->currentWeapon = 0;
    psm->BackMeleeAttack();
    Seconds(1.55f);
    EXPECT_TRUE(knife->activeSelf());
}

TEST_F(StateMachineTest, CarryingHoldsTheLockAtCarrySpeedAndOnlyThePinnedObjectHearsTheButton) {
    auto* battery = Create("Battery");
    psm->StartPickObject(carry.get());
    EXPECT_FALSE(pistol->activeSelf());
    // The semi-lock marks carrying. It stays on along with the full lock, and it lets the action
    // button through where a plain lock would refuse it.
    EXPECT_TRUE(psm->semiLockedState);
    EXPECT_FALSE(motor->canControl);
    EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, 3);
    // The hold clip sits on layer 49, below the 100 that an external action's clip gets.
    EXPECT_EQ(Clip(korvane::clips::kHold).layer(), 49);
    // Past the 0.5 s pick-up clip: the player can walk again but remains locked until the object
    // is put down.
    Seconds(0.55f);
    EXPECT_TRUE(motor->canControl);
    EXPECT_TRUE(psm->lockedState);

    weapons->LockSearchAt(battery->transform());
    // Cleared so that only the button press below is counted.
    weapons->used = 0;
    psm->ActionState();
    EXPECT_EQ(weapons->used, 1);

    // Running speed returns at once, but control is off again until the 0.4 s clip has played.
    // Only then do both locks go and the pistol reappear.
    psm->StartPutDownObject(drop.get());
    EXPECT_FLOAT_EQ(motor->movement.maxForwardSpeed, psm->maxRunSpeed);
    EXPECT_FALSE(motor->canControl);
    Seconds(0.45f);
    EXPECT_FALSE(psm->lockedState);
    EXPECT_FALSE(psm->semiLockedState);
    EXPECT_TRUE(pistol->activeSelf());
    EXPECT_TRUE(motor->canControl);
}

TEST_F(StateMachineTest, TheTimedTurnClosesInOnTheYawWithoutASnap) {
    psm->RotateToOverTime(Euler(0, 90, 0), 0.3f);
    // Sampled at 0.2 s of a 0.3 s turn, to show the yaw is on its way instead of jumping at the
    // end.
    Seconds(0.2f);
    float midway = player->transform()->eulerAngles().y;
    Seconds(0.2f);
    float yaw = player->transform()->eulerAngles().y;
    EXPECT_FALSE(psm->needRotation);
    EXPECT_GT(midway, 30.0f);
    EXPECT_GT(yaw, midway);
    EXPECT_LT(yaw, 90.0f) << "ends short of the target by the last frame's remainder";
    EXPECT_GT(yaw, 80.0f);
    // Only the yaw may change; the body must not tip over.
    EXPECT_NEAR(player->transform()->eulerAngles().x, 0.0f, 1e-3f);

    psm->RotateToOverTime(Euler(0, 200, 0), 0.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(player->transform()->eulerAngles().y, yaw) << "a zero-length turn does not turn";
}

TEST_F(StateMachineTest, APullByPositionLeavesTheYawFreeAndStopsWhenItsTargetGoes) {
    auto* trap = Create("Trap");
    trap->transform()->SetPositionAndRotation({1, 0, 1}, Euler(0, 120, 0));
    // The flags ask for position without rotation, so the trap's own yaw of 120 must not reach the
    // player.
    psm->PlaceRelativeExternal(trap->transform(), true, false);
    Seconds(1.0f);
    Vector3 at = player->transform()->position();
    // Height is left out of the comparison; only the ground position has to match.
    EXPECT_LT(glm::length(Vector2(at.x, at.z) - Vector2(1, 1)), 0.01f);
    EXPECT_NEAR(player->transform()->eulerAngles().y, 0.0f, 1e-3f);

    // The pull still refers to the trap. It has to notice the loss within these frames, clear its
    // flag and log a warning.
    Destroy(trap);
    Frames(2);
    EXPECT_FALSE(psm->updateExternalPosition);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the player's pull target is gone; the pull stops"));
}

TEST_F(StateMachineTest, TheCameraFliesOutHoldsAndComesBackWithThePlayerFrozen) {
    auto* view = Create("Viewpoint");
    view->transform()->SetPosition({10, 5, 10});
    auto* camera = korvane::MotorMotionInput::cameraObject.TryGet();
    auto* holder = korvane::MotorMotionInput::cameraHolder.TryGet();
    ASSERT_NE(camera, nullptr);
    // One second of flight, then two of holding. The way back takes another second, so the checks
    // come at about 1.05, 3.05 and 4.1 s.
    PlayerStateMachine::MoveCameraTo(view->transform(), 1.0f, 2.0f);
    EXPECT_STREQ(PlayerStateMachine::StateName(PlayerStateMachine::currentAction), "MovingCamera");
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(motion->enabled());
    EXPECT_TRUE(psm->lockedState);
    // Detached from its holder, so the player's own pose cannot drag the camera along during the
    // flight.
    EXPECT_EQ(camera->parent(), nullptr);

    Seconds(1.05f);
    EXPECT_STREQ(PlayerStateMachine::StateName(PlayerStateMachine::currentAction), "CameraWait");
    EXPECT_NEAR(glm::length(camera->position() - Vector3(10, 5, 10)), 0.0f, 0.2f);
    Seconds(2.0f);
    EXPECT_STREQ(PlayerStateMachine::StateName(PlayerStateMachine::currentAction), "CameraBack");
    // The camera is back under its holder as soon as the return starts, not when it arrives.
    EXPECT_EQ(camera->parent(), holder);
    Seconds(1.05f);
    EXPECT_STREQ(PlayerStateMachine::StateName(PlayerStateMachine::currentAction), "Wait");
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_TRUE(motion->enabled());
    EXPECT_TRUE(motor->canControl);
    EXPECT_FALSE(psm->lockedState);
    // Arrival is measured against the holder, within 0.2 units.
    EXPECT_LT(glm::length(camera->position() - holder->position()), 0.2f);
}

TEST_F(StateMachineTest, DeathSwitchesThePlayerOffButPendingEndsStillRun) {
    Lever* lever = MakeLever("Lever");
    psm->ExternalAction(pull.get(), 0.5f, lever->gameObject(), true);
    // Killed while the lever's action is still running, with its end due at 0.5 s.
    health->Kill();
    health->Kill();  // a second killer in the same frame changes nothing
    EXPECT_FALSE(psm->enabled());
    EXPECT_FALSE(body->enabled());
    EXPECT_FALSE(weapons->enabled());
    EXPECT_FALSE(motor->canControl);
    Seconds(0.6f);
    // Switching the state machine off does not cancel the end already scheduled, so the lever is
    // not left waiting.
    EXPECT_EQ(lever->ended, 1);
    // A second death that was not ignored would have raised this count.
    EXPECT_EQ(player->GetComponent<AudioSource>()->callCount(), 2u) << "one stop and one death cry";
}

}  // namespace
