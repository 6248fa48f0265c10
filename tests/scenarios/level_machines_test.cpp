// Level machines through the game's loop, as a player meets them: a battery
// carried to its socket powers the gate switch that opens a sector gate; a
// battery dropped on a weak floor breaks through and lies below; a saw kills
// the player who walks into it; a conveyor carries the player; an elevator
// lifts the player; the main gates stay shut until the key card is taken.
#include <memory>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "levels/battery.h"
#include "levels/battery_place.h"
#include "levels/open_main_gates.h"
#include "levels/pick_up_card.h"
#include "levels/sector_door.h"
#include "levels/streets_sector4_open_gates.h"
#include "levels/track_scroller.h"
#include "levels/track_trigger.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"
#include "support/machines_fixture.h"

namespace {

using engine::Vector3;

// Each test sets its machines out along the z axis in front of the player, walks him to them,
// presses use and lets the game's time run before it checks what the machines did. BuildLevel
// comes first in every test, because the walking, the prompts and the state checks need the player
// it sets up. Walks to a usable object stop a little short of it, for instance at 1.7 for one at
// 2. Gate and Opens work as a pair: one puts the clips on the door's own object, the other looks
// for the opening clip there.
class LevelMachinesTest : public kvtest::MachinesTest {
protected:
    // A sector gate with its two clips; true once it opens.
    korvane::SectorDoor* Gate(const std::string& name, const Vector3& at) {
        engine::GameObject* go = Create(name);
        go->transform()->SetPosition(at);
        auto* ani = go->AddComponent<engine::Animation>();
        ani->AddClip(doorOpen.get());
        ani->AddClip(doorClose.get());
        return go->AddComponent<korvane::SectorDoor>();
    }
    // True while the opening clip plays, not for as long as the gate stands open, so ask soon
    // after the press. The tests do so 0.6 s after it, well within the clip's length of 3.
    static bool Opens(korvane::SectorDoor* gate) {
        return gate->GetComponent<engine::Animation>()->IsPlaying(engine::Name("BigDoorOpen"));
    }
    // The wait has to outlast the action that the press starts: 0.6 s covers the push-button clip
    // of 0.5, and the battery's actions get longer waits.
    void UseHere(float seconds) {
        Press();
        Seconds(seconds);
    }

    // The fixture owns the clips and gives out bare pointers with get(), so a clip has to stay
    // alive for as long as a gate or a switch may play it.
    std::unique_ptr<engine::AnimationClip> doorOpen = engine::AnimationClip::Make("BigDoorOpen", 3);
    std::unique_ptr<engine::AnimationClip> doorClose = engine::AnimationClip::Make("BigDoorClose", 3);
    std::unique_ptr<engine::AnimationClip> pushButton = engine::AnimationClip::Make("TovanPushButton", 0.5f);
};

TEST_F(LevelMachinesTest, ABatteryCarriedToItsSocketPowersTheGateSwitch) {
    BuildLevel();
    engine::GameObject* battery = Spawn("Battery", {0, 0.2f, 2});
    auto* socket = Spawn("BatteryPlace", {0, 0.3f, 7})->GetComponent<korvane::BatteryPlace>();
    engine::GameObject* switchObject = ActionObject("GateSwitch", {0, 0.3f, 10});
    auto* gateSwitch = switchObject->AddComponent<korvane::StreetsSector4OpenGates>();
    gateSwitch->actionAnimation = pushButton.get();
    gateSwitch->sectorDoor = Gate("SectorGate", {0, 0, 14});
    // The socket is given the switch's transform, not its script. That it still reaches the script
    // shows further down, when isActive turns true after the battery goes in.
    socket->swithcToPower = switchObject->transform();

    WalkTo(1.7f);
    EXPECT_EQ(Prompt(), "Pick up the battery");
    UseHere(1.3f);
    EXPECT_EQ(battery->transform()->parent(), wc->handTransform.get());
    // The start is noted after the pick-up has finished, so the distance covers walking with the
    // battery and none of the waiting.
    const float from = player->transform()->position().z;
    auto* motion = player->GetComponent<korvane::MotorMotionInput>();
    // The stick is pushed again before each of the 60 frames, which make up the measured second. A
    // walk from z 1.8 to 4.3, for example, gives 2.5 m a second and lies between the two bounds
    // below.
    for (int frame = 0; frame < 60; ++frame) {
        motion->movementVector = {0, 1, 0};
        Frames(1);
    }
    const float carriedSpeed = player->transform()->position().z - from;  // over one second
    // Without this lower bound a player who could not move at all would pass the check for being
    // slowed.
    EXPECT_GT(carriedSpeed, 1);
    EXPECT_LT(carriedSpeed, 3.05f) << "a battery in the hands slows the player";
    WalkTo(6.6f);
    EXPECT_EQ(Prompt(), "Install the battery");
    UseHere(1.1f);
    EXPECT_EQ(battery->transform()->parent(), socket->transform());
    EXPECT_TRUE(gateSwitch->isActive);
    // The player must have his controls back here, or the walk to the switch below could not
    // happen.
    EXPECT_FALSE(psm->lockedState);

    WalkTo(9.7f);
    // Checked before the press, so that the opening is down to the player's use of the switch and
    // not to the power arriving.
    EXPECT_FALSE(Opens(gateSwitch->sectorDoor.get()));
    UseHere(0.6f);
    EXPECT_TRUE(Opens(gateSwitch->sectorDoor.get()));
}

TEST_F(LevelMachinesTest, ABatteryDroppedOnAWeakFloorBreaksThroughAndLiesBelow) {
    BuildLevel();
    engine::GameObject* battery = Spawn("Battery", {0, 0.2f, 2});
    engine::GameObject* weakFloor = Spawn("BatteryDropZone", {0, 0, 5});
    WalkTo(1.7f);
    UseHere(1.3f);
    WalkTo(4.8f);
    EXPECT_EQ(Prompt(), "Drop the battery through the planks");
    UseHere(0.9f);
    EXPECT_FALSE(weakFloor->transform()->Find("Floor")->gameObject()->activeSelf()) << "the planks are broken";
    EXPECT_NEAR(battery->transform()->position().y, -3, 1e-3f) << "it hangs below the floor";
    // The collider is off just after the fall and on again two seconds later. Both checks are
    // needed: the later one alone would also pass if the drop had never touched the collider.
    EXPECT_FALSE(battery->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(psm->MotorControl());
    EXPECT_FALSE(psm->semiLockedState) << "the hands are free again";
    Seconds(2);
    EXPECT_TRUE(battery->GetComponent<engine::Collider>()->enabled()) << "it can be picked up where it fell";
}

TEST_F(LevelMachinesTest, ASawKillsThePlayerWhoWalksIntoIt) {
    BuildLevel();
    Spawn("RotatingSaw", {0, 1, 3});
    // Unlike the walks to usable objects, this one aims at the saw's own z, since the player has
    // to run into it.
    WalkTo(3, 200);
    EXPECT_TRUE(player->GetComponent<korvane::PlayerDamageReciever>()->dead);
}

TEST_F(LevelMachinesTest, AConveyorCarriesThePlayerStandingOnIt) {
    BuildLevel();
    engine::Material belt;
    auto* scroller = Create("Belt")->AddComponent<korvane::TrackScroller>();
    scroller->trackMat = &belt;
    scroller->scroll = true;
    engine::GameObject* volume = Create("ConveyorVolume");
    volume->transform()->SetPosition({0, 1, 0});
    auto* box = volume->AddComponent<engine::BoxCollider>();
    // The box is 20 m wide along x, so a player carried 3 m from the middle is still inside it
    // when the two seconds end.
    box->SetSize({20, 2, 2});
    box->SetIsTrigger(true);
    volume->AddComponent<korvane::TrackTrigger>();
    Seconds(2);
    // 1 offset unit a second, carried at 1.5 m a second towards the volume's left.
    EXPECT_NEAR(player->transform()->position().x, -3, 0.15f);
    // The belt may move the player along x only; a drift in z would mean the carrying direction is
    // wrong.
    EXPECT_NEAR(player->transform()->position().z, 0, 0.01f);
}

TEST_F(LevelMachinesTest, TheElevatorLiftsThePlayerStandingOnIt) {
    BuildLevel();
    Spawn("Elevator", {0, 0, 4});
    WalkTo(3.9f);
    EXPECT_EQ(Prompt(), "Use the elevator");
    Press();
    Seconds(2.2f);
    EXPECT_NEAR(player->transform()->position().y, 3, 0.1f) << "carried up with the platform";
    EXPECT_TRUE(psm->MotorControl()) << "free to walk off at the top";
}

TEST_F(LevelMachinesTest, TheMainGatesOpenOnlyOnceTheKeyCardIsTaken) {
    BuildLevel();
    korvane::SectorDoor* gates = Gate("MainGates", {0, 0, 12});
    engine::GameObject* switchObject = ActionObject("MainGatesSwitch", {0, 0.3f, 2});
    auto* opener = switchObject->AddComponent<korvane::OpenMainGates>();
    opener->actionAnimation = pushButton.get();
    opener->gates = gates->gameObject();
    opener->needCard = true;
    // The opener's message and the card's removeMessage must be the same code. The refused press
    // puts FINDCARD among the notes, and taking the card clears the note with that code.
    opener->cardMessage = "FINDCARD";
    engine::GameObject* card = ActionObject("KeyCard", {0, 0.3f, 5});
    auto* pick = card->AddComponent<korvane::PickUpCard>();
    pick->actionAnimation = pushButton.get();
    pick->gateScript = opener;
    pick->removeMessage = "FINDCARD";

    WalkTo(1.7f);
    UseHere(0.6f);
    EXPECT_FALSE(Opens(gates));
    // Comparing the whole list also proves that the refused press leaves one note and no others.
    EXPECT_EQ(Notes(), std::vector<std::string>{"FINDCARD"});
    WalkTo(4.7f);
    UseHere(0.6f);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_TRUE(Notes().empty());
    // Back to the spot where the switch refused. Between the two presses the player has taken the
    // card, and now the same press opens the gates.
    Teleport({0, 0, 1.7f});
    UseHere(0.6f);
    EXPECT_TRUE(Opens(gates));
    EXPECT_FALSE(switchObject->activeSelf());
}

}  // namespace
