// The level action objects: elevator, press, gates and key card, remote door,
// powered gate switch, power switch, camera fly-to doors and the prisoner.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "interface/note_helper.h"
#include "levels/arena_elevator.h"
#include "levels/arena_press_activate.h"
#include "levels/arena_sawmill_press.h"
#include "levels/open_main_gates.h"
#include "levels/open_tsa_door.h"
#include "levels/pick_up_card.h"
#include "levels/prison_melee_guy.h"
#include "levels/remote_door_control.h"
#include "levels/sector_door.h"
#include "levels/steel_cast_lift_up_platform.h"
#include "levels/streets_sector4_open_gates.h"
#include "levels/underground_activate_power.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "support/machines_fixture.h"

namespace {

using engine::Vector3;
using korvane::PlayerStateMachine;

// Drives the level action objects with the message a player's use sends, then steps game time and
// reads what changed: colliders, active flags, clips, notes and the player's locks. A test wires
// its object, calls Use, waits, then checks. Waits of 0.55 or 0.6 s run just past the 0.5 s push
// clip, for work done when that clip ends; checks right after Use cover effects that must not wait
// for it. Two derived fixtures add a wired gate switch to the same level.
class ActionObjectsTest : public kvtest::MachinesTest {
protected:
    void SetUp() override {
        MachinesTest::SetUp();
        BuildLevel();
    }
    // The player uses `go` as the weapon controller would.
    void Use(engine::GameObject* go) { go->SendMessage(korvane::kStartAction, player->transform()); }
    bool Usable(engine::GameObject* go) const { return go->GetComponent<engine::Collider>()->enabled(); }

    // Owned here and lent to the objects as a raw pointer, so it has to outlive the frames in
    // which an action plays it.
    std::unique_ptr<engine::AnimationClip> pushButton = engine::AnimationClip::Make("TovanPushButton", 0.5f);
};

// Counted from the use, the ride up takes 2 s, the pause lasts until about 4 s and the way down
// until about 6 s. The later checks sit at 2.05, 4.05 and 6.15 s, a little past each change, so
// that frame steps cannot put them on the wrong side.
TEST_F(ActionObjectsTest, TheElevatorHoldsThePlayerUntilItHasArrivedThenWaitsAndReturns) {
    engine::GameObject* lift = Spawn("Elevator", {10, 0, 0});
    engine::Transform* platform = lift->transform()->Find("Platform");
    engine::GameObject* button = lift->transform()->Find("Switch")->gameObject();
    auto* elevator = button->GetComponent<korvane::ARENAelevator>();
    EXPECT_EQ(elevator->currentAction.stateName(), "Wait");
    Use(button);
    EXPECT_EQ(elevator->currentAction.stateName(), "Moving");
    EXPECT_FALSE(Usable(button));
    EXPECT_FALSE(lift->transform()->Find("Switch/ActionMark")->gameObject()->activeSelf());
    Seconds(1);
    // Half of the 2 s ride gives half of the 3 units, and the 0.1 tolerance is about 0.07 s of
    // movement.
    EXPECT_NEAR(platform->position().y, 1.5f, 0.1f);
    EXPECT_FALSE(psm->MotorControl()) << "the 0.5 s clip is over, the ride is not";
    Seconds(1.05f);
    EXPECT_EQ(elevator->currentAction.stateName(), "WaitALittle");
    EXPECT_NEAR(platform->position().y, 3, 0.06f);
    EXPECT_TRUE(psm->MotorControl());
    EXPECT_FALSE(psm->lockedState);
    Seconds(2);
    EXPECT_EQ(elevator->currentAction.stateName(), "MoveDown");
    Seconds(2.1f);
    EXPECT_EQ(elevator->currentAction.stateName(), "Wait");
    EXPECT_NEAR(platform->position().y, 0, 0.06f);
    EXPECT_TRUE(Usable(button));
    EXPECT_TRUE(lift->transform()->Find("Switch/ActionMark")->gameObject()->activeSelf());
}

// The press starts when the push clip ends, at 0.5 s. At 0.55 + 39.9 = 40.45 s it has counted
// about 39.95 s, so the lever is still away; 0.2 s later the count is about 40.15 s and lever and
// blades are back. A count begun at the use itself would fail the earlier check.
TEST_F(ActionObjectsTest, ThePressIsReadyAgainOnlyAfterMoreThan40Seconds) {
    engine::GameObject* lever = ActionObject("PressLever", {0, -20, 0});
    auto* activate = lever->AddComponent<korvane::ARENAPressActivate>();
    activate->actionAnimation = pushButton.get();
    engine::GameObject* pressObject = Create("Press");
    auto* ani = pressObject->AddComponent<engine::Animation>();
    auto pressClip = engine::AnimationClip::Make("Press", 5);
    ani->clip = pressClip.get();
    ani->AddClip(pressClip.get());
    auto* press = pressObject->AddComponent<korvane::ARENAsawmillPress>();
    press->pressAni = ani;
    press->qi = lever;
    press->trigger01 = Create("Blade1")->AddComponent<engine::BoxCollider>();
    press->trigger02 = Create("Blade2")->AddComponent<engine::BoxCollider>();
    activate->press = press;
    Frames(1);

    Use(lever);
    Seconds(0.55f);
    EXPECT_TRUE(ani->IsPlaying(engine::Name("Press")));
    EXPECT_FALSE(lever->activeSelf());
    EXPECT_FALSE(press->trigger01->enabled());
    EXPECT_TRUE(psm->MotorControl());
    Seconds(39.9f);
    EXPECT_FALSE(lever->activeSelf()) << "40 s are not more than 40 s";
    Seconds(0.2f);
    EXPECT_TRUE(lever->activeSelf());
    EXPECT_TRUE(press->trigger01->enabled());
    EXPECT_TRUE(press->trigger02->enabled());
}

// Wires a locked switch, its card and a probe in place of the gates. The card points to the
// switch's script, so picking it up clears needCard there, and the probe counts how often it is
// told to open.
class GatesTest : public ActionObjectsTest {
protected:
    void SetUp() override {
        ActionObjectsTest::SetUp();
        gatesProbe = Probe("MainGates");
        switchObject = ActionObject("GateSwitch", {0, -20, 0});
        gates = switchObject->AddComponent<korvane::OpenMainGates>();
        gates->actionAnimation = pushButton.get();
        gates->gates = gatesProbe->gameObject();
        gates->needCard = true;
        gates->cardMessage = "NEEDCARD";
        card = ActionObject("KeyCard", {0, -30, 0});
        auto* pick = card->AddComponent<korvane::PickUpCard>();
        pick->actionAnimation = pushButton.get();
        pick->gateScript = gates;
        // Has to match cardMessage: the pick-up removes the note by this code, and with another
        // one the switch's note would stay.
        pick->removeMessage = "NEEDCARD";
    }

    kvtest::MachineProbe* gatesProbe = nullptr;
    engine::GameObject* switchObject = nullptr;
    korvane::OpenMainGates* gates = nullptr;
    engine::GameObject* card = nullptr;
};

// The 0.6 s in the loop lets the first action end, so the second use is a full attempt and the
// single note is not owed to a refused one.
TEST_F(GatesTest, WithoutTheCardTheSwitchOnlyPostsItsNoteOnce) {
    for (int use = 0; use < 2; ++use) {
        Use(switchObject);
        Seconds(0.6f);
    }
    EXPECT_EQ(Notes(), std::vector<std::string>{"NEEDCARD"});
    EXPECT_EQ(gatesProbe->sectorDoorOpened, 0);
    EXPECT_TRUE(switchObject->activeSelf());
    EXPECT_TRUE(psm->MotorControl());
}

// The switch is tried before the card is taken so that there is a note to remove; without that use
// the empty list would prove nothing. The final count of 1 allows one opening in the whole
// sequence.
TEST_F(GatesTest, TheCardUnlocksTheSwitchAndTheNextUseOpensTheGates) {
    Use(switchObject);
    Seconds(0.6f);
    Use(card);
    Seconds(0.6f);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_FALSE(gates->needCard);
    EXPECT_TRUE(Notes().empty()) << "the card's note goes";
    Use(switchObject);
    Seconds(0.6f);
    EXPECT_EQ(gatesProbe->sectorDoorOpened, 1);
    EXPECT_FALSE(switchObject->activeSelf());
    EXPECT_TRUE(psm->MotorControl());
}

TEST_F(GatesTest, ASwitchWithoutGatesLogsAndGivesThePlayerBack) {
    // With the card check off, the use gets as far as the null gates. The action still has to end
    // and release the player, who would otherwise stay locked.
    gates->needCard = false;
    gates->gates = nullptr;
    Use(switchObject);
    Seconds(0.6f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no gates to open"));
    EXPECT_TRUE(psm->MotorControl());
    EXPECT_FALSE(psm->lockedState);
}

// Angles read from 0 to 360, so a swing of -110 degrees shows as 360 - 110 = 250. The clip and the
// swing take 0.5 s each, which is why the angle is checked at 0.55 + 0.5 = 1.05 s.
TEST_F(ActionObjectsTest, ARemoteDoorSwings110DegreesOnceInHalfASecond) {
    struct Case {
        int openDirection;
        float openYaw;
    };
    for (const Case c : {Case{1, 110}, Case{-1, 250}}) {
        engine::GameObject* leaf = Create("Leaf");
        engine::GameObject* doorSwitch = ActionObject("DoorSwitch", {0, -20, 0});
        auto* door = doorSwitch->AddComponent<korvane::RemoteDoorControl>();
        door->actionAnimation = pushButton.get();
        door->doorTransform = leaf->transform();
        door->openDirection = c.openDirection;
        Frames(1);
        Use(doorSwitch);
        Seconds(0.55f);
        EXPECT_FALSE(Usable(doorSwitch)) << "the door opens once the clip is over";
        Seconds(0.5f);
        EXPECT_NEAR(leaf->transform()->localEulerAngles().y, c.openYaw, 0.5f) << c.openDirection;
        EXPECT_FALSE(door->openingDoor);
        Seconds(3);
        EXPECT_NEAR(leaf->transform()->localEulerAngles().y, c.openYaw, 0.5f) << "it never closes";
    }
    engine::GameObject* leaf = Create("AmbushLeaf");
    // This door has no collider and no action clip: the message starts the swing directly, with no
    // 0.5 s wait. openDirection keeps its default, which turns towards +110.
    auto* door = Create("AmbushDoor")->AddComponent<korvane::RemoteDoorControl>();
    door->doorTransform = leaf->transform();
    Frames(1);
    door->gameObject()->SendMessage(korvane::kOpenDoor);
    Seconds(0.3f);
    // 110 / 0.5 = 220 degrees per second, so 0.3 s make 66 degrees; a tolerance of 4 is about
    // 0.018 s of swing.
    EXPECT_NEAR(leaf->transform()->localEulerAngles().y, 110 * 0.3f / 0.5f, 4) << "opened by message, mid-swing";
}

// Wires a switch that starts without power, two hidden objects for its first use to reveal, and a
// door whose opening shows as a playing clip. The three message codes differ, so the note list
// tells which step the switch has reached. The two meshes are empty and told apart by address
// alone.
class GateSwitchTest : public ActionObjectsTest {
protected:
    void SetUp() override {
        ActionObjectsTest::SetUp();
        switchObject = ActionObject("PowerSwitch", {0, -20, 0});
        switchObject->AddComponent<engine::MeshFilter>();
        Create("ObjectiveLight", switchObject->transform());
        doorObject = Create("SectorGate");
        doorAni = doorObject->AddComponent<engine::Animation>();
        doorAni->AddClip(open.get());
        gate = switchObject->AddComponent<korvane::StreetsSector4OpenGates>();
        gate->actionAnimation = pushButton.get();
        gate->sectorDoor = doorObject->AddComponent<korvane::SectorDoor>();
        gate->messageCode = "FINDBATTERY";
        gate->messageCode2 = "ONEMORE";
        gate->messageCode3 = "POWERED";
        gate->objectsToActivate = {Create("Battery"), Create("Socket")};
        for (auto& object : gate->objectsToActivate) object->SetActive(false);
        gate->offMesh = offMesh.get();
        gate->onMesh = onMesh.get();
        Frames(1);
    }
    // The clip lasts 3 s, longer than the waits in these tests, so a door that began to open is
    // still caught.
    bool DoorOpens() const { return doorAni->IsPlaying(engine::Name("BigDoorOpen")); }

    std::unique_ptr<engine::AnimationClip> open = engine::AnimationClip::Make("BigDoorOpen", 3);
    std::unique_ptr<engine::Mesh> offMesh = std::make_unique<engine::Mesh>();
    std::unique_ptr<engine::Mesh> onMesh = std::make_unique<engine::Mesh>();
    engine::GameObject* switchObject = nullptr;
    engine::GameObject* doorObject = nullptr;
    engine::Animation* doorAni = nullptr;
    korvane::StreetsSector4OpenGates* gate = nullptr;
};

// Note and objects are checked before any time passes, so both belong to the use itself and not to
// the end of the clip.
TEST_F(GateSwitchTest, UnpoweredItsFirstUseAsksForPowerAndRevealsTwoObjects) {
    Use(switchObject);
    EXPECT_EQ(Notes(), std::vector<std::string>{"FINDBATTERY"});
    EXPECT_TRUE(gate->objectsToActivate[0]->activeSelf());
    EXPECT_TRUE(gate->objectsToActivate[1]->activeSelf());
    Seconds(0.6f);
    Use(switchObject);
    Seconds(0.6f);
    EXPECT_EQ(Notes().size(), 1u) << "later uses post nothing";
    EXPECT_FALSE(DoorOpens());
}

TEST_F(GateSwitchTest, PoweredEachUseOpensTheDoorAtTheStartOfTheAction) {
    switchObject->SendMessage(korvane::kTurnPowerOn);
    EXPECT_EQ(switchObject->GetComponent<engine::MeshFilter>()->sharedMesh(), onMesh.get());
    Use(switchObject);
    Frames(1);
    EXPECT_TRUE(DoorOpens()) << "at once, not after the clip";
    EXPECT_FALSE(switchObject->transform()->Find("ObjectiveLight")->gameObject()->activeSelf());
    switchObject->SendMessage(korvane::kTurnPowerOff);
    EXPECT_FALSE(gate->isActive);
    EXPECT_EQ(switchObject->GetComponent<engine::MeshFilter>()->sharedMesh(), offMesh.get());
}

// The use leaves FINDBATTERY. The first Activate adds ONEMORE, the second replaces both with
// POWERED and sets isActive, and the third adds ONEMORE again while the power stays on.
TEST_F(GateSwitchTest, TheSecondActivatePowersItAndTheThirdOnlyPostsANote) {
    Use(switchObject);  // "FINDBATTERY" on the phone
    Seconds(0.6f);
    const std::vector<std::vector<std::string>> notesAfter = {
        {"FINDBATTERY", "ONEMORE"},
        {"POWERED"},
        {"POWERED", "ONEMORE"},
    };
    for (std::size_t call = 0; call < notesAfter.size(); ++call) {
        switchObject->SendMessage(korvane::kActivate);
        auto notes = Notes();
        std::sort(notes.begin(), notes.end());
        auto expected = notesAfter[call];
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(notes, expected) << "after Activate " << call + 1;
        EXPECT_EQ(gate->isActive, call >= 1) << call + 1;
    }
}

TEST_F(GateSwitchTest, AShortListOfObjectsToRevealIsWarnedAbout) {
    // With one entry left, the switch has to stop at the end of the list and still reveal what is
    // there.
    gate->objectsToActivate.resize(1);
    Use(switchObject);
    EXPECT_TRUE(gate->objectsToActivate[0]->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "reveals 1 objects, not 2"));
}

TEST_F(ActionObjectsTest, ThePowerSwitchSwapsItsObjectsAndNotesAndGoesAway) {
    engine::GameObject* powerSwitch = ActionObject("Power", {0, -20, 0});
    auto* power = powerSwitch->AddComponent<korvane::UndergroundActivatePower>();
    power->actionAnimation = pushButton.get();
    power->addMessageObj = Create("Hint");
    power->openDoorObj = Create("DoorTrigger");
    power->openDoorObj->SetActive(false);
    power->noteCode = "POWERON";
    power->noteToRemove = "FINDPOWER";
    // Posted by hand so that there is something to remove; comparing the whole list afterwards
    // proves both the removal and the new note.
    korvane::NoteHelper::AddNote("FINDPOWER");
    Use(powerSwitch);
    Seconds(0.6f);
    EXPECT_FALSE(power->addMessageObj->activeSelf());
    EXPECT_TRUE(power->openDoorObj->activeSelf());
    EXPECT_EQ(Notes(), std::vector<std::string>{"POWERON"});
    EXPECT_FALSE(powerSwitch->activeSelf());
    EXPECT_TRUE(psm->MotorControl());
}

// The first switch starts its door during the camera's flight, the second holds its platform back
// until the camera arrives. currentAction is static, shared by both halves, so the first flight
// has to be back in Wait before the second begins.
TEST_F(ActionObjectsTest, CameraDoorsFlyTheCameraAndActWhenTheyShouldAct) {
    engine::GameObject* marker = Create("DoorView");
    marker->transform()->SetPosition({0, 5, 10});
    engine::GameObject* tsa = ActionObject("TsaSwitch", {0, -20, 0});
    auto* tsaDoor = tsa->AddComponent<korvane::OpenTsaDoor>();
    tsaDoor->actionAnimation = pushButton.get();
    tsaDoor->destinationObj = marker->transform();
    auto* doorAni = Create("TsaDoor")->AddComponent<engine::Animation>();
    auto slide = engine::AnimationClip::Make("Slide", 2);
    doorAni->clip = slide.get();
    doorAni->AddClip(slide.get());
    tsaDoor->doorAni = doorAni;
    Use(tsa);
    EXPECT_STREQ(PlayerStateMachine::StateName(PlayerStateMachine::currentAction), "MovingCamera");
    Seconds(0.6f);
    EXPECT_FALSE(tsa->activeSelf());
    EXPECT_TRUE(doorAni->IsPlaying(engine::Name("Slide")));
    Seconds(4);
    EXPECT_STREQ(PlayerStateMachine::StateName(PlayerStateMachine::currentAction), "Wait");

    engine::GameObject* liftSwitch = ActionObject("LiftSwitch", {0, -30, 0});
    auto* lift = liftSwitch->AddComponent<korvane::SteelCastLiftUpPlatform>();
    lift->destinationObj = marker->transform();
    // The camera arrives after 1 s, counted from the use as no push clip is set; the checks at 0.9
    // and 1.1 s lie on either side.
    lift->moveTime = 1;
    lift->holdTime = 1;
    auto* platformAni = Create("Platform")->AddComponent<engine::Animation>();
    auto rise = engine::AnimationClip::Make("Rise", 4);
    platformAni->clip = rise.get();
    platformAni->AddClip(rise.get());
    lift->ani = platformAni;
    Use(liftSwitch);
    EXPECT_FALSE(Usable(liftSwitch));
    Seconds(0.9f);
    EXPECT_FALSE(platformAni->isPlaying()) << "the platform waits for the camera";
    Seconds(0.2f);
    EXPECT_TRUE(platformAni->IsPlaying(engine::Name("Rise")));
    EXPECT_FALSE(liftSwitch->activeSelf());
}

TEST_F(ActionObjectsTest, ThePrisonerDiesOnTheFourthHitOrSitsUpWhenUsed) {
    // Builds a prisoner lying down, with the sitting body and weapon hidden and separate colliders
    // for uses and hits. Each half of the test needs a fresh one, since the first is dead by then.
    auto makePrisoner = [this](const std::string& name) {
        engine::GameObject* go = ActionObject(name, {0, -20, 0});
        auto* guy = go->AddComponent<korvane::PrisonMeleeGuy>();
        guy->actionCollider = go->GetComponent<engine::Collider>();
        guy->damrecCollider = Create("DamRec", go->transform())->AddComponent<engine::SphereCollider>();
        guy->deathAni = go->AddComponent<engine::Animation>();
        guy->mgLaid = Create("Laid", go->transform());
        guy->mgSit = Create("Sit", go->transform());
        guy->weapon = Create("Gun", go->transform());
        guy->mgSit->SetActive(false);
        guy->weapon->SetActive(false);
        return guy;
    };
    auto death = engine::AnimationClip::Make("Death", 2);
    korvane::PrisonMeleeGuy* shot = makePrisoner("Shot");
    shot->deathAni->AddClip(death.get());
    Frames(1);
    // Hits 1 to 3 leave the damage collider on; the fourth turns it off within the same call, and
    // the death clip is checked one frame later.
    for (int hit = 1; hit <= 4; ++hit) {
        shot->gameObject()->SendMessage(korvane::kGetDamage, korvane::DamageParams(nullptr, {0, 0, 0}, 0, 1));
        EXPECT_EQ(shot->damrecCollider->enabled(), hit < 4) << "hit " << hit;
    }
    Frames(1);
    EXPECT_TRUE(shot->deathAni->IsPlaying(engine::Name("Death")));
    EXPECT_FALSE(shot->actionCollider->enabled());

    korvane::PrisonMeleeGuy* used = makePrisoner("Used");
    kvtest::MachineProbe* video = Probe("PrisonVideo");
    used->videoTrigger = video->gameObject();
    Frames(1);
    Use(used->gameObject());
    EXPECT_EQ(video->videos, 1);
    EXPECT_TRUE(used->videoIsPlaying);
    EXPECT_FALSE(used->mgLaid->activeSelf());
    EXPECT_TRUE(used->mgSit->activeSelf());
    EXPECT_TRUE(used->weapon->activeSelf());
    EXPECT_FALSE(used->actionCollider->enabled());
    EXPECT_FALSE(psm->lockedState) << "no action clip for the prisoner";
}

}  // namespace
