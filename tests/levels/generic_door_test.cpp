// The hinged door: which way it swings, who holds it open, when it shuts,
// its lock and the unlocker's notes.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "level_objects_fixture.h"
#include "levels/door_unlocker.h"
#include "levels/generic_door.h"
#include "support/message_sink.h"

namespace {

using korvane::GenericDoor;

// Drives a door through the states Wait, AutoOpen, CheckIfNooneInDoors and Autoclose, and checks
// the lock that keeps it in Wait. The tests call OnTriggerEnter and OnTriggerStay by hand, run
// frames, then read the state name, the leaf's yaw and the recorded sounds. The helpers read
// whichever door the fixture's pointer names, so a test that builds another one must assign it
// first. The unlocker tests go through the player's use press instead and follow the notes on the
// phone.
class GenericDoorTest : public kvtest::LevelObjectsTest {
protected:
    void SetUp() override {
        LevelObjectsTest::SetUp();
        BuildLevel();
        door = MakeDoor({10, 0, 10});
        bot = Body("Bot", {14, 1, 10}, kBodyLayer, "Gangster", 0.3f)->GetComponent<engine::Collider>();
    }
    GenericDoor* MakeDoor(const engine::Vector3& at) {
        auto* go = FromTemplate("Prefabs/Levels/HingedDoor", at);
        Frames(1);
        return go->GetComponent<GenericDoor>();
    }
    engine::Collider* You() const { return player->GetComponent<engine::CharacterController>(); }
    void PutPlayer(const engine::Vector3& at) { player->transform()->SetPosition(at); }
    // The leaf's yaw read in [0, 360).
    float Yaw() const {
        const float y = door->doorTransform->localEulerAngles().y;
        // std::fmod keeps the sign of its input, so one call is not enough: -90 stays -90, becomes
        // 270 after adding 360, and the outer fmod leaves it. 450 goes to 90, then 450, and the
        // outer call brings it back to 90.
        return std::fmod(std::fmod(y, 360.0f) + 360.0f, 360.0f);
    }
    std::string State() const { return door->doorAction.stateName(); }
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& call : door->audioSrc->calls()) n += call.clip == clip;
        return n;
    }
    // Frames until the door is in `state`; false when it is not within `seconds`.
    bool Until(const std::string& state, float seconds) {
        // The state is tested before each frame, so a door already in it costs no frames. A limit
        // of 0.2 s is 12 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && State() != state; ++frame) Frames(1);
        return State() == state;
    }
    // Frames of `seconds` in which the given bodies stand in the doorway.
    void Standing(float seconds, std::initializer_list<engine::Collider*> bodies) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            // The stay calls come before the frame, so the door's update in that frame already
            // knows who is in the doorway.
            for (engine::Collider* body : bodies) door->OnTriggerStay(body);
            Frames(1);
        }
    }

    GenericDoor* door = nullptr;
    engine::Collider* bot = nullptr;
};

TEST_F(GenericDoorTest, TheLeafSwingsAwayFromTheOpenerAndBackTheWayItCame) {
    struct Case {
        const char* side;
        engine::Vector3 at;
        float open;
        float halfwayBack;
    };
    // 270 is the leaf at -90. Closing from there must pass 315 (-45) on its way to 0, while a leaf
    // opened to 90 passes 45.
    const Case cases[] = {
        {"where the right direction points", {12, 0, 10}, 90, 45},
        {"the other side", {8, 0, 10}, 270, 315},
        {"square in front: 90 degrees counts as the right side", {10, 0, 12}, 90, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // A new door per case starts with an empty sound record, so each clip can be expected
        // exactly once.
        door = MakeDoor({10, 0, 10});
        PutPlayer(c.at);
        door->OnTriggerEnter(You());
        EXPECT_EQ(State(), "AutoOpen");
        EXPECT_EQ(Played("DoorOpen"), 1);
        Seconds(0.55f);
        EXPECT_NEAR(Yaw(), c.open, 0.5f);
        EXPECT_EQ(State(), "CheckIfNooneInDoors");
        PutPlayer({30, 0, 30});
        // Together with the next check this brackets the wait in an empty doorway: still waiting
        // after 1.9 s, closing at most 0.2 s later.
        Seconds(1.9f);
        EXPECT_EQ(State(), "CheckIfNooneInDoors");
        ASSERT_TRUE(Until("Autoclose", 0.2f));
        EXPECT_EQ(Played("DoorCreak"), 1);
        EXPECT_NEAR(door->lastRotation, c.open, 0.5f);
        Seconds(0.25f);
        // 45 degrees in 0.25 s is about 3 degrees a frame, so a tolerance of 4 leaves room for one
        // frame.
        EXPECT_NEAR(Yaw(), c.halfwayBack, 4);
        Seconds(0.3f);
        EXPECT_EQ(State(), "Wait");
        // Compared exactly: the leaf has to end on 0, not merely close to it.
        EXPECT_EQ(Yaw(), 0);
        EXPECT_FALSE(door->currentOwner);
        EXPECT_EQ(Played("DoorClose"), 1);
    }
}

TEST_F(GenericDoorTest, OnlyTheOwnerHoldsItOpenAndAnotherBodyReopensItAfterTheShut) {
    PutPlayer({12, 0, 10});
    door->OnTriggerEnter(You());
    // Four seconds is well past the swing and the two-second wait, so the door would be closing by
    // now if the owner's stays did not hold it.
    Standing(4, {You(), bot});
    EXPECT_EQ(State(), "CheckIfNooneInDoors") << "the owner keeps it open";
    Standing(2.1f, {bot});
    EXPECT_EQ(State(), "Autoclose") << "the bot does not hold it";
    // Long enough for the half-second shut to finish and for the bot's next stay to start a new
    // opening, with the bot as owner.
    Standing(0.55f, {bot});
    EXPECT_EQ(State(), "AutoOpen") << "shut, then opened again by the body still there";
    EXPECT_EQ(door->currentOwner.get(), bot->transform());
    EXPECT_EQ(Played("DoorOpen"), 1) << "no open sound on a stay";
}

TEST_F(GenericDoorTest, ABotsOnlyDoorIgnoresThePlayer) {
    door->botsOnly = true;
    door->OnTriggerEnter(You());
    Standing(0.2f, {You()});
    EXPECT_EQ(State(), "Wait");
    door->OnTriggerEnter(bot);
    EXPECT_EQ(State(), "AutoOpen");
}

TEST_F(GenericDoorTest, ADoorWithoutAnAudioSourceSwingsSilently) {
    auto* go = Create("BareDoor");
    Create("Leaf", go->transform());
    door = go->AddComponent<GenericDoor>();
    // The clips are cleared as well, so both the swing and the locked entry below run with neither
    // a source nor a sound.
    door->openSound = door->closeSound = door->midClosing = door->lockedSound = nullptr;
    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "door BareDoor has no audio source: it swings silently"));
    door->OnTriggerEnter(You());
    // About 0.5 s to open, 2 s of waiting and 0.5 s to shut, with a little to spare.
    Seconds(3.2f);
    EXPECT_EQ(State(), "Wait") << "a whole cycle";
    door->lockParameters.locked = door->lockParameters.sendObjective = true;
    door->OnTriggerEnter(bot);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(GenericDoorTest, CloseDoorShutsItAtOnce) {
    door->OnTriggerEnter(You());
    Seconds(0.6f);
    door->gameObject()->SendMessage(korvane::kCloseDoor);
    // No frame runs between the message and this check, so the door must shut inside the message
    // call itself.
    EXPECT_EQ(Yaw(), 0);
    EXPECT_EQ(State(), "Wait");
}

TEST_F(GenericDoorTest, ALockedDoorSendsItsNoteOnceAndTheUnlockerSwapsIt) {
    door->lockParameters.locked = true;
    door->lockParameters.sendObjective = true;
    door->lockParameters.objCode = "FINDKEY";
    door->OnTriggerEnter(bot);
    door->OnTriggerEnter(You());
    // The bot, the player and twelve frames of stays must give one note and one locked sound
    // between them.
    Standing(0.2f, {You()});
    EXPECT_EQ(State(), "Wait");
    EXPECT_EQ(Phone(), std::vector<std::string>{"FINDKEY"});
    EXPECT_EQ(Played("DoorLocked"), 1);

    auto* unlocker = Usable<korvane::DoorUnlocker>("Keypad", {0, 0.5f, 0.3f}, "UNLOCK");
    unlocker->door = door;
    unlocker->actionMessageCode = "GOTHROUGH";
    unlocker->actionAnimation = Clip("TypeCode", 1);
    PressUse();
    EXPECT_FALSE(psm->needRotation) << "the player is not turned";
    // Outlasts the one-second clip. The unlocking, the swap of FINDKEY for GOTHROUGH and the
    // switching off of the unlocker are checked after it ends.
    Seconds(1.1f);
    EXPECT_FALSE(door->lockParameters.locked);
    EXPECT_EQ(Phone(), std::vector<std::string>{"GOTHROUGH"});
    EXPECT_FALSE(unlocker->gameObject()->activeSelf());
    EXPECT_TRUE(psm->MotorControl());

    door->OnTriggerEnter(bot);
    EXPECT_EQ(Phone(), std::vector<std::string>{"GOTHROUGH"}) << "a bot takes no note away";
    door->OnTriggerEnter(You());
    // Phone leaves out entries already marked for destruction, so the list reads empty without
    // another frame.
    EXPECT_TRUE(Phone().empty());
}

TEST_F(GenericDoorTest, AnUnlockerWithoutADoorOpensItsGateOnEveryUse) {
    auto* gate = Create("Gate")->AddComponent<kvtest::MessageSink>();
    auto* unlocker = Usable<korvane::DoorUnlocker>("GateSwitch", {0, 0.5f, 0.3f});
    unlocker->sectorDoor = gate->transform();
    unlocker->actionMessageCode = "GATEOPEN";
    unlocker->actionAnimation = Clip("Switch", 0.5f);
    for (int use = 0; use < 2; ++use) {
        PressUse();
        // Lets the half-second clip end, so that the second press begins a new use.
        Seconds(0.6f);
    }
    EXPECT_EQ(gate->received.size(), 2u);
    EXPECT_EQ(Phone(), (std::vector<std::string>{"GATEOPEN", "GATEOPEN"}));
    // With no door to unlock, the switch has to stay active, or the second use could not have
    // happened.
    EXPECT_TRUE(unlocker->gameObject()->activeSelf());
}

}  // namespace
