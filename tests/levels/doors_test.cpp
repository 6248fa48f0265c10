// Sector gates with their door camera, cell doors and what opens and shuts
// them: levers, activators, gate triggers, knife locks and padlocks.
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "level_objects_fixture.h"
#include "levels/cell_door.h"
#include "levels/cell_doors_knife.h"
#include "levels/close_cell_door.h"
#include "levels/close_gates_trigger.h"
#include "levels/open_cell_door_action.h"
#include "levels/open_gates_trigger.h"
#include "levels/sector_door.h"
#include "levels/shoot_door.h"
#include "levels/single_activator.h"
#include "support/message_sink.h"

namespace {

using korvane::CellDoor;
using korvane::SectorDoor;

// Builds gates, cell doors, levers and locks in code around a ready level and player, then sets
// them off by message, trigger call, use key or knife. Results are read from animation states,
// from which camera is on, and from whether the player can move. Where only the sending side
// matters, a MessageSink takes the place of the door and records what arrives. Component fields
// are filled in after AddComponent but before the first frame, and a gate's first frame is when it
// works out its camera time or opens by itself.
const engine::Name kBigDoorOpen{"BigDoorOpen"};
const engine::Name kBigDoorClose{"BigDoorClose"};
const engine::Name kCellDoorOpen{"CellDoorOpen"};
const engine::Name kCellDoorClose{"CellDoorClose"};

// Keeps the pieces a gate takes over and gives back: the player's camera, the door camera and the
// player's motion input. doorCamera stays null until Gate is called, so ShowingGate needs a gate
// first.
class DoorsTest : public kvtest::LevelObjectsTest {
protected:
    void SetUp() override {
        LevelObjectsTest::SetUp();
        BuildLevel();
        // The level must be built before this look-up, whose result is used unchecked.
        playerCamera = engine::GameObject::Find("PlayerCamera")->GetComponent<engine::Camera>();
        motion = player->GetComponent<korvane::MotorMotionInput>();
    }
    // A gate with its two clips, and a door camera that is off.
    SectorDoor* Gate(float openLength, bool autoOpen = false) {
        auto* go = Create("Gate");
        auto* clips = go->AddComponent<engine::Animation>();
        // The length of this clip decides how long the door camera stays on; the closing clip has
        // no such effect in these tests.
        clips->AddClip(Clip("BigDoorOpen", openLength));
        clips->AddClip(Clip("BigDoorClose", 1));
        auto* gate = go->AddComponent<SectorDoor>();
        doorCamera = Create("DoorCamera")->AddComponent<engine::Camera>();
        // Off at the start, so a camera found on later was switched on by the gate.
        doorCamera->SetEnabled(false);
        gate->doorCamera = doorCamera;
        gate->autoOpen = autoOpen;
        return gate;
    }
    // The clips sit on the child Bars and the script on its parent, so the door has to find the
    // animation below itself. The optional clipsOut gives a test that animation to watch.
    CellDoor* Cell(engine::Animation** clipsOut = nullptr) {
        auto* door = Create("Cell");
        auto* bars = Create("Bars", door->transform());
        auto* clips = bars->AddComponent<engine::Animation>();
        clips->clip = Clip("CellDoorOpen", 1);
        clips->AddClip(clips->clip);
        clips->AddClip(Clip("CellDoorClose", 1));
        if (clipsOut) *clipsOut = clips;
        return door->AddComponent<CellDoor>();
    }
    // Looks at the weight the cross-fade is heading for, so it turns true as soon as opening is
    // asked for, not when the bars have finished moving.
    bool Open(engine::Animation* clips) const { return clips->State(kCellDoorOpen).targetWeight() == 1; }
    // True only when all three have changed hands. A false result may mean that just one differs,
    // so tests of the way back also check parts by themselves.
    bool ShowingGate() const { return doorCamera->enabled() && !playerCamera->enabled() && !motion->enabled(); }
    engine::Collider* PlayerCollider() const { return player->GetComponent<engine::CharacterController>(); }

    engine::Camera* playerCamera = nullptr;
    engine::Camera* doorCamera = nullptr;
    korvane::MotorMotionInput* motion = nullptr;
};

// The camera time is the clip length cut down to whole seconds: 2.9 becomes 2, not 3. The picture
// returns to the player while the gate still has 0.9 s to move.
TEST_F(DoorsTest, TheDoorCameraStaysOnForTheOpeningClipInWholeSeconds) {
    SectorDoor* gate = Gate(2.9f);
    Frames(1);
    EXPECT_EQ(gate->cameraTime, 2);
    gate->OpenSectorDoor();
    EXPECT_TRUE(gate->GetComponent<engine::Animation>()->IsPlaying(kBigDoorOpen));
    EXPECT_TRUE(ShowingGate());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Finding player in runtime. Better spawn player before this code starts"));
    Seconds(1.95f);
    EXPECT_TRUE(ShowingGate());
    // 1.95 + 0.1 = 2.05 s, just past the camera time.
    Seconds(0.1f);
    EXPECT_FALSE(doorCamera->enabled());
    EXPECT_TRUE(playerCamera->enabled());
    EXPECT_TRUE(motion->enabled());

    // Back to the player, the gate leaves camera and control alone.
    motion->SetEnabled(false);
    gate->CloseDoorFast();
    // Motion was switched off by hand, so if the gate still gave control back after its camera
    // time, these frames would show it on again.
    Frames(5);
    EXPECT_TRUE(gate->GetComponent<engine::Animation>()->IsPlaying(kBigDoorClose));
    EXPECT_FALSE(motion->enabled());
    EXPECT_TRUE(playerCamera->enabled());
}

TEST_F(DoorsTest, AGateOpenedAtStartTakesControlFromTheLevelStart) {
    Gate(1.5f, true);
    Frames(1);
    EXPECT_TRUE(ShowingGate());
    // 1.5 s is cut down to 1 s of camera time, so 1.1 s is enough.
    Seconds(1.1f);
    EXPECT_FALSE(ShowingGate());
    // Checked apart, because the line above would pass with just a camera changed.
    EXPECT_TRUE(motion->enabled());
}

TEST_F(DoorsTest, ACellDoorOpensOnPowerAndStaysOpenWithout) {
    engine::Animation* clips = nullptr;
    CellDoor* door = Cell(&clips);
    Frames(1);
    door->gameObject()->SendMessage(korvane::kTurnPowerOn);
    EXPECT_TRUE(Open(clips));
    // Power going off must not shut the door; half a second is longer than the cross-fade, so a
    // closing would show. It takes the separate close message to shut it.
    door->gameObject()->SendMessage(korvane::kTurnPowerOff);
    Seconds(0.5f);
    EXPECT_TRUE(Open(clips));
    door->gameObject()->SendMessage(korvane::kCloseDoor);
    EXPECT_EQ(clips->State(kCellDoorClose).targetWeight(), 1);
    // The target weight changes at once but the weight itself needs 0.3 s to reach 0, so the wait
    // is just longer.
    Seconds(0.31f);
    EXPECT_EQ(clips->State(kCellDoorOpen).weight(), 0) << "a 0.3 s cross-fade";
}

TEST_F(DoorsTest, TheLeverOpensItsCellDoorWhenThePullEndsThenGoes) {
    engine::Animation* clips = nullptr;
    CellDoor* door = Cell(&clips);
    auto* lever = Usable<korvane::OpenCellDoorAction>("Lever", {0, 0.5f, 0.3f}, "PULLLEVER");
    lever->actionAnimation = Clip("PullLever", 1);
    lever->cellDoor = door;
    PressUse();
    EXPECT_TRUE(psm->needRotation);
    EXPECT_FALSE(Open(clips));
    Seconds(1.1f);
    EXPECT_TRUE(Open(clips));
    EXPECT_FALSE(lever->gameObject()->activeSelf());
    EXPECT_TRUE(psm->MotorControl());
}

// Unlike the lever, the message goes out at the press, with no time passed. The clip only delays
// the moment the activator disappears.
TEST_F(DoorsTest, AnActivatorsTargetReactsAtThePressAndTheActivatorGoesAfterTheClip) {
    auto* target = Create("Switchboard")->AddComponent<kvtest::MessageSink>();
    auto* activator = Usable<korvane::SingleActivator>("Switch", {0, 0.5f, 0.3f});
    activator->actionAnimation = Clip("PressSwitch", 1);
    activator->targetObject = target->gameObject();
    PressUse();
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].name, "Activate");
    EXPECT_TRUE(activator->gameObject()->activeSelf());
    Seconds(1.1f);
    EXPECT_FALSE(activator->gameObject()->activeSelf());
}

TEST_F(DoorsTest, GateTriggersActForThePlayerOnlyAndOnceUnlessToldOtherwise) {
    struct Case {
        const char* what;
        bool open;
        bool autoDisable;
    };
    const Case cases[] = {{"open, once", true, true}, {"shut, again and again", false, false}};
    auto* bot = Body("Bot", {5, 1, 5}, kBodyLayer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* gate = Create("Gate")->AddComponent<kvtest::MessageSink>();
        auto* volume = Create("Volume");
        // Held as the common base class, so both trigger types run through the same checks below.
        engine::Component* trigger = nullptr;
        if (c.open) {
            auto* t = volume->AddComponent<korvane::OpenGatesTrigger>();
            t->sectorDoor = gate->transform();
            t->autoDisable = c.autoDisable;
            trigger = t;
        } else {
            auto* t = volume->AddComponent<korvane::CloseGatesTrigger>();
            t->sectorDoor = gate->transform();
            t->autoDisable = c.autoDisable;
            trigger = t;
        }
        // The bot goes first, while the sink is still empty; after the player's entry a stray
        // message could not be told apart as easily.
        trigger->OnTriggerEnter(bot->GetComponent<engine::Collider>());
        EXPECT_TRUE(gate->received.empty()) << "a bot changes nothing";
        trigger->OnTriggerEnter(PlayerCollider());
        ASSERT_EQ(gate->received.size(), 1u);
        EXPECT_EQ(gate->received[0].name, c.open ? "OpenSectorDoor" : "CloseDoorFast");
        // With autoDisable the whole volume object is switched off; without it the volume stays
        // ready for another entry.
        EXPECT_EQ(volume->activeSelf(), !c.autoDisable);
    }
    // autoDisable is left alone here, and the volume still goes, so it is on by default. A target
    // without a receiver is logged and does not stop that.
    auto* volume = Create("Volume")->AddComponent<korvane::OpenGatesTrigger>();
    volume->sectorDoor = Create("NotAGate")->transform();
    volume->OnTriggerEnter(PlayerCollider());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SendMessage OpenSectorDoor has no receiver!"));
    EXPECT_FALSE(volume->gameObject()->activeSelf()) << "it goes all the same";
}

// Unlike the gate triggers, this one acts for a bot too, and it switches off its collider to fire
// once.
TEST_F(DoorsTest, ACellDoorTriggerShutsTheDoorForAnyBodyOnce) {
    engine::Animation* clips = nullptr;
    CellDoor* door = Cell(&clips);
    auto* volume = Create("Volume");
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    volume->AddComponent<korvane::CloseCellDoor>()->cellDoorScript = door;
    Frames(1);
    volume->GetComponent<korvane::CloseCellDoor>()->OnTriggerEnter(
        Body("Bot", {5, 1, 5}, kBodyLayer)->GetComponent<engine::Collider>());
    EXPECT_EQ(clips->State(kCellDoorClose).targetWeight(), 1);
    EXPECT_FALSE(box->enabled());
}

// Each stab gets its own cell and lock, since a used lock is switched off and its door stays open.
// Both directions share the single clip pAni.
TEST_F(DoorsTest, AKnifeStabFromEitherSideOpensTheCellHalfASecondLater) {
    for (const auto& stab : {korvane::kFrontStab, korvane::kBackStab}) {
        SCOPED_TRACE(stab.name().str());
        engine::Animation* clips = nullptr;
        CellDoor* door = Cell(&clips);
        auto* lock = Create("Lock")->AddComponent<korvane::CellDoorsKnife>();
        lock->cellDoorScript = door;
        lock->pAni = Clip("StabLock", 1);
        EXPECT_EQ(lock->ReturnFrontstabAnimation(), lock->pAni);
        EXPECT_EQ(lock->ReturnBackstabAnimation(), lock->pAni);
        Frames(1);
        lock->gameObject()->SendMessage(stab, player->transform());
        // Shut at 0.45 s and open at 0.55 s puts the opening at about half a second, well before
        // the 1 s clip is over.
        Seconds(0.45f);
        EXPECT_FALSE(Open(clips));
        Seconds(0.1f);
        EXPECT_TRUE(Open(clips));
        EXPECT_FALSE(lock->gameObject()->activeSelf());
    }
}

TEST_F(DoorsTest, ThePlayersKnifeFindsTheLockAndPlaysItsClip) {
    engine::Animation* clips = nullptr;
    CellDoor* door = Cell(&clips);
    auto* lockObject = Create("Lock");
    lockObject->SetLayer(kBodyLayer);
    // One metre straight ahead of the player, who stands at the origin looking along +z.
    lockObject->transform()->SetPosition({0, 1, 1});
    lockObject->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    auto* lock = lockObject->AddComponent<korvane::CellDoorsKnife>();
    lock->cellDoorScript = door;
    lock->pAni = Clip("StabLock", 1);
    Frames(1);
    ASSERT_TRUE(wc->FoundEnemyToStab()) << "a layer-13 body that is neither the player's side nor \"Swat\"";
    // StabEnemy is given no target, so the search above has to succeed first.
    wc->StabEnemy();
    Seconds(0.6f);
    EXPECT_TRUE(Open(clips));
    EXPECT_FALSE(lockObject->activeSelf());
}

TEST_F(DoorsTest, APadlockTakesTenHitsAndBreaksOnTheEleventh) {
    auto* door = Create("Gate")->AddComponent<engine::Animation>();
    door->clip = Clip("GateSwing", 2);
    door->AddClip(door->clip);
    auto* padlock = FromTemplate("Prefabs/Levels/Padlock", {0, 1, 3});
    padlock->GetComponent<korvane::ShootDoor>()->doorAnimation = door;
    Frames(1);
    const korvane::DamageParams tiny(nullptr, {0, 1, 3}, 0, 0.01f);
    // Ten hits go straight to the padlock and must leave it whole and the gate still.
    for (int hit = 0; hit < 10; ++hit) padlock->SendMessage(korvane::kGetDamage, tiny);
    EXPECT_TRUE(padlock->activeSelf());
    EXPECT_FALSE(door->isPlaying());
    // The last hit goes to the child DamRec instead, so it counts only if the child passes it on
    // to the padlock's own tally.
    padlock->transform()->Find("DamRec")->gameObject()->SendMessage(korvane::kGetDamage, tiny);
    EXPECT_FALSE(padlock->activeSelf()) << "the 11th hit, forwarded by its hit box";
    EXPECT_TRUE(door->IsPlaying(engine::Name("GateSwing")));
}

}  // namespace
