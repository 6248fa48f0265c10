// The battery puzzle: carrying, the three put-downs, the socket's power and
// hum, and the weak floor.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "levels/battery.h"
#include "levels/battery_place.h"
#include "levels/drop_battery_zone.h"
#include "player/player_state_machine.h"
#include "support/machines_fixture.h"

namespace {

using engine::Vector3;

// Walks a player with a battery between a socket, a weak floor and open ground, and reads prompts,
// parents, colliders and locks after each press. The battery's parent tells its stage: the hand,
// the socket, the floor's hold or none. A press acts on what is near the player, so tests teleport
// first, then press, then wait, because a press during a clip is refused. A probe wired to the
// socket counts how often power goes on and off.
class BatteryTest : public kvtest::MachinesTest {
protected:
    void SetUp() override {
        MachinesTest::SetUp();
        BuildLevel();
        power = Probe("PoweredDoor");
        batteryObject = Spawn("Battery", {0, 0.2f, 0.4f});
        battery = batteryObject->GetComponent<korvane::Battery>();
        Frames(2);
    }

    // Picks the battery up where the player stands and waits for the pick clip.
    void PickUp() {
        Press();
        // Just past the 1.2 s clip, so that the next press is accepted.
        Seconds(1.3f);
    }
    // The socket at `at`, wired to a probe.
    korvane::BatteryPlace* Socket(const Vector3& at) {
        engine::GameObject* socket = Spawn("BatteryPlace", at);
        auto* place = socket->GetComponent<korvane::BatteryPlace>();
        place->swithcToPower = power->transform();
        place->messageCode = "SOCKETNOTE";
        return place;
    }
    korvane::DropBatteryZone* WeakFloor(const Vector3& at) {
        auto* zone = Spawn("BatteryDropZone", at)->GetComponent<korvane::DropBatteryZone>();
        zone->messageCode = "FLOORNOTE";
        return zone;
    }
    bool Glows(engine::GameObject* go) const {
        return go->transform()->Find("ObjectiveLight")->gameObject()->activeSelf();
    }
    // The player's search passes over an object whose collider is off, which is how a socket and
    // the battery inside it take turns.
    bool Usable(engine::GameObject* go) const { return go->GetComponent<engine::Collider>()->enabled(); }
    engine::AudioSource* Hum(korvane::BatteryPlace* place) const { return place->GetComponent<engine::AudioSource>(); }

    engine::GameObject* batteryObject = nullptr;
    korvane::Battery* battery = nullptr;
    kvtest::MachineProbe* power = nullptr;
};

// The pick-up clip lasts 1.2 s and the battery joins the hand at a tenth of it, 0.12 s, so the
// check at 0.2 s finds it there. On the way down it is still held at 0.7 s and free at 0.85 s, on
// either side of 0.8 of the put-down clip.
TEST_F(BatteryTest, IsCarriedInTheHandAndSetDownWhereItIs) {
    EXPECT_EQ(Prompt(), "Pick up the battery");
    Press();
    EXPECT_TRUE(psm->lockedState);
    EXPECT_TRUE(psm->semiLockedState);
    EXPECT_FALSE(psm->MotorControl()) << "no walking during the pick-up clip";
    EXPECT_FALSE(Glows(batteryObject));
    EXPECT_FALSE(Usable(batteryObject));
    Seconds(0.2f);  // past a tenth of the 1.2 s clip
    EXPECT_EQ(batteryObject->transform()->parent(), wc->handTransform.get());
    Seconds(1.1f);
    EXPECT_TRUE(psm->MotorControl()) << "carried, the player walks again";
    EXPECT_TRUE(psm->lockedState) << "but nothing else is usable";
    EXPECT_FALSE(wc->allowSearching);
    EXPECT_EQ(Prompt(), "Put the battery down");
    EXPECT_EQ(battery->putDescr, "Put the battery down") << "translated at the first pick-up";

    Press();
    Seconds(0.7f);
    EXPECT_EQ(batteryObject->transform()->parent(), wc->handTransform.get()) << "leaves the hand at 0.8 of the clip";
    // Taken while still held, to show that letting go does not move the battery.
    const Vector3 inHand = batteryObject->transform()->position();
    Seconds(0.15f);
    EXPECT_EQ(batteryObject->transform()->parent(), nullptr);
    EXPECT_NEAR(glm::length(batteryObject->transform()->position() - inHand), 0, 1e-4f) << "let go where it was held";
    EXPECT_TRUE(Usable(batteryObject));
    EXPECT_TRUE(Glows(batteryObject));
    EXPECT_TRUE(wc->allowSearching);
    Seconds(0.2f);
    EXPECT_FALSE(psm->lockedState);
    EXPECT_FALSE(psm->semiLockedState);
}

// Two refusals: a press 0.5 s into the 1.2 s clip is dropped, not kept for later, and another
// usable item close by blocks the put-down.
TEST_F(BatteryTest, PressesDuringAClipOrNearAnotherItemAreRefused) {
    Press();
    Seconds(0.5f);
    Press();  // the pick-up clip still plays
    Seconds(1.5f);
    EXPECT_TRUE(battery->pickedUp);
    EXPECT_TRUE(psm->semiLockedState) << "no put-down was started";

    ActionObject("Crate", {0.3f, 0.2f, 0});
    Frames(2);
    EXPECT_EQ(Prompt(), "Can't put it here");
    Press();
    Seconds(1.5f);
    EXPECT_TRUE(battery->pickedUp);
    EXPECT_EQ(batteryObject->transform()->parent(), wc->handTransform.get());
}

// The empty socket is pressed first so that there is a note for the installation to remove. From
// then on the colliders swap: installed, the battery is found and the socket is not; taken out,
// the socket is usable again.
TEST_F(BatteryTest, InstalledItPowersItsTargetAndHumsTakenOutItTurnsThePowerOff) {
    korvane::BatteryPlace* place = Socket({3, 0.3f, 0});
    engine::GameObject* socket = place->gameObject();
    Teleport({2.7f, 0, 0});
    Press();  // the empty socket gives its hint once
    Press();
    EXPECT_EQ(Notes(), std::vector<std::string>{"SOCKETNOTE"});
    Teleport({0, 0, 0});
    PickUp();
    Teleport({2.7f, 0, 0});
    EXPECT_EQ(Prompt(), "Install the battery");

    Press();
    Seconds(0.85f);
    EXPECT_EQ(power->powerOn, 1);
    EXPECT_TRUE(log.Contains("power is on"));
    EXPECT_EQ(batteryObject->transform()->parent(), socket->transform());
    EXPECT_NEAR(glm::length(batteryObject->transform()->localPosition()), 0, 1e-5f);
    EXPECT_FALSE(Usable(socket)) << "the battery is what the search finds now";
    EXPECT_FALSE(Glows(socket));
    Frames(1);
    EXPECT_TRUE(Notes().empty()) << "the installation removes the socket's note";
    EXPECT_FALSE(Hum(place)->isPlaying());
    Seconds(1.6f);  // the power-on sound, then the hum
    EXPECT_TRUE(Hum(place)->isPlaying());

    PickUp();  // out of the socket
    EXPECT_EQ(power->powerOff, 1);
    EXPECT_TRUE(log.Contains("power is off"));
    EXPECT_FALSE(Hum(place)->isPlaying());
    EXPECT_TRUE(Usable(socket));
    EXPECT_TRUE(Glows(socket));

    // The hum needs up to about 2.5 s from the press, so taking the battery out after 1.1 s comes
    // before it. The 3 s that follow are long enough for a start that was not cancelled to show.
    Press();  // in again, and out before the hum starts
    Seconds(1.1f);
    EXPECT_EQ(power->powerOn, 2);
    Press();
    Seconds(3);
    EXPECT_EQ(power->powerOff, 2);
    EXPECT_FALSE(Hum(place)->isPlaying()) << "a hum that had not started never starts";
    EXPECT_EQ(Notes().size(), 0u) << "the hint is not given again";
}

// At x = 2.7 the socket is 0.3 away and the floor 5.7; at -3 the floor is at 0 and the socket 6
// away. The same carried battery therefore gets a different prompt and a different new parent.
TEST_F(BatteryTest, TheNearestZoneDecidesWhetherItIsInstalledOrDropped) {
    Socket({3, 0.3f, 0});
    korvane::DropBatteryZone* zone = WeakFloor({-3, 0, 0});
    PickUp();
    Teleport({2.7f, 0, 0});
    EXPECT_EQ(Prompt(), "Install the battery");
    Teleport({-3, 0, 0});
    EXPECT_EQ(Prompt(), "Drop the battery through the planks");

    Press();
    EXPECT_FALSE(Glows(batteryObject));
    Seconds(0.85f);
    engine::Transform* hold = zone->transform()->Find("BatteryHold");
    EXPECT_EQ(batteryObject->transform()->parent(), hold);
    EXPECT_EQ(power->powerOn, 0);
    EXPECT_FALSE(zone->transform()->Find("Floor")->gameObject()->activeSelf());
    EXPECT_FALSE(Usable(zone->gameObject()));
    EXPECT_FALSE(Usable(batteryObject)) << "it cannot be picked up while it lands";
    EXPECT_FALSE(Glows(batteryObject));
    Seconds(2);
    EXPECT_TRUE(Usable(batteryObject));
    EXPECT_TRUE(Glows(batteryObject));
    EXPECT_FALSE(psm->lockedState);
}

// Each of the ten kicks gets 0.7 s to finish, or the next press would be refused and not counted.
// The eleventh breaks the planks between 0.25 and 0.35 s, so the break comes during the kick, not
// at the press or at its end.
TEST_F(BatteryTest, TheEleventhKickBreaksTheFloorHalfWayThroughTheKick) {
    korvane::DropBatteryZone* zone = WeakFloor({-3, 0, 0});
    engine::GameObject* planks = zone->transform()->Find("Floor")->gameObject();
    Teleport({-3, 0, 0});
    for (int kick = 0; kick < 10; ++kick) {
        Press();
        Seconds(0.7f);
    }
    EXPECT_TRUE(planks->activeSelf());
    EXPECT_EQ(Notes(), std::vector<std::string>{"FLOORNOTE"}) << "one note for all the kicks";
    Press();
    Seconds(0.25f);
    EXPECT_TRUE(planks->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(planks->activeSelf());
    EXPECT_FALSE(Usable(zone->gameObject()));
    Seconds(0.5f);
    EXPECT_FALSE(psm->lockedState);
    EXPECT_TRUE(psm->MotorControl());
    EXPECT_EQ(Notes(), std::vector<std::string>{"FLOORNOTE"}) << "the floor's note stays";

    Teleport({0, 0, 0});
    PickUp();
    Teleport({-3, 0, 0});
    EXPECT_EQ(Prompt(), "Put the battery down") << "a broken floor takes no battery";
}

TEST_F(BatteryTest, ASocketWiredToNothingLogsAndStillTakesTheBattery) {
    korvane::BatteryPlace* place = Socket({3, 0.3f, 0});
    // Cleared after Socket has wired it. The battery still has to reach the socket and the player
    // has to be unlocked, so the error must not cut the put-down short.
    place->swithcToPower = nullptr;
    PickUp();
    Teleport({2.7f, 0, 0});
    Press();
    Seconds(1.1f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "powers nothing"));
    EXPECT_EQ(batteryObject->transform()->parent(), place->transform());
    EXPECT_FALSE(psm->lockedState);
}

}  // namespace
