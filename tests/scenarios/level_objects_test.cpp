// The level's furniture through the game's loop, as the player meets it: a
// note read into the phone, a closet to hide in, a bear trap, a hinged door
// with a lock, cell doors opened by a lever and by shooting the padlock, an
// ammunition crate broken open, and the arena's supply point coming back.
#include <cmath>

#include <gtest/gtest.h>

#include "arena/arena_ammo_pick_up.h"
#include "levels/add_note_action.h"
#include "levels/ammo_box.h"
#include "levels/ammo_pickup.h"
#include "levels/cell_door.h"
#include "levels/door_unlocker.h"
#include "levels/generic_door.h"
#include "levels/level_objects_fixture.h"
#include "levels/open_cell_door_action.h"
#include "levels/shoot_door.h"
#include "player/proto_weapon.h"

namespace {

using engine::Vector3;

// Used both to look up the clip's state and to ask whether it plays, so it must match the clip's
// name in the cell door template.
const engine::Name kCellDoorOpen{"CellDoorOpen"};

// The tests place objects from templates around the player's line of walk, move him with Walk or
// WalkTo, and read the result from the phone, the HUD, the weapon counts or the objects
// themselves. SetUp has already built the level and let the camera settle, which matters to the
// tests that aim: they take the shot's line from the camera's place at that moment.
class LevelObjectsScenario : public kvtest::LevelObjectsTest {
protected:
    void SetUp() override {
        LevelObjectsTest::SetUp();
        BuildLevel();
        Seconds(2);  // the camera rig settles behind the player
        motion = player->GetComponent<korvane::MotorMotionInput>();
    }
    static constexpr float kLookDown = 20;

    float Z() const { return player->transform()->position().z; }
    // The direction is chosen once, at the start: from 6 to 4 the stick is held at -1 and the walk
    // ends just inside 4.1. The player must cover less than 0.2 m a frame, or he could step over
    // the stopping window.
    void WalkTo(float z) {
        Walk({0, z > Z() ? 1.0f : -1.0f, 0}, [&] { return std::abs(Z() - z) < 0.1f; });
    }
    std::string Prompt() const { return gui->messageTextGui->text(); }
    // Where the player's shots go: straight ahead of the camera, `metres` away.
    Vector3 AheadOfTheCamera(float metres) const {
        // The point is worked out when this is called and does not follow the camera, so place the
        // target after the last walk or turn.
        engine::Transform* cam = engine::GameObject::Find("PlayerCamera")->transform();
        return cam->position() + cam->forward() * metres;
    }
    // Pulls the trigger every frame until `done` or the seconds are up.
    template <class Done>
    void Shoot(Done done, float seconds = 8) {
        korvane::ProtoWeapon* gun = wc->currentWeaponScript.get();
        // `done` is asked before each shot, so no round is fired once the target has given way.
        // The default 8 seconds allow at most 480 frames, and running out of them is no failure
        // here: callers must check the result themselves.
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) {
            gun->Fire();
            Frames(1);
        }
    }
    korvane::MotorMotionInput* motion = nullptr;

    static bool Open(engine::GameObject* cell) {
        return cell->GetComponentInChildren<engine::Animation>()->State(kCellDoorOpen).targetWeight() == 1;
    }
};

TEST_F(LevelObjectsScenario, ANoteGoesToThePhoneTheClosetHidesAndTheTrapBites) {
    FromTemplate("Prefabs/Levels/Note", {0, 0.5f, 2})->GetComponent<korvane::AddNoteAction>()->noteCode = "YARDNOTE";
    // The angle is in radians, a quarter turn about the y axis. At x 1 the closet stands beside
    // the player's line at x 0, so being inside it shows as a change in his x.
    FromTemplate("Prefabs/Levels/Closet", {1.0f, 0, 4}, engine::Quaternion(engine::Vector3(0, -1.5708f, 0)));
    FromTemplate("Prefabs/Levels/BearTrap", {1.0f, 0, 8});  // on the way out of the closet

    WalkTo(1.7f);
    EXPECT_EQ(Prompt(), "Read the note");
    psm->ActionState();
    Seconds(1.6f);
    EXPECT_EQ(Phone(), std::vector<std::string>{"YARDNOTE"});
    EXPECT_EQ(gui->logMessageGui->text(), "New message on your phone");

    WalkTo(4);
    EXPECT_EQ(Prompt(), "Hide");
    psm->ActionState();
    Seconds(1.6f);
    EXPECT_EQ(player->tag(), "Untagged") << "out of every bot's sight";
    const Vector3 inside = player->transform()->position();
    EXPECT_NEAR(inside.x, 1.0f, 0.15f);
    // The condition is never met, so the stick is held for the full second and the z check below
    // has a real push to judge.
    Walk(
        {0, 1, 0}, [] { return false; }, 1);
    EXPECT_NEAR(player->transform()->position().z, inside.z, 0.05f) << "no walking out of a closet";
    psm->ActionState();
    Seconds(1.6f);
    EXPECT_EQ(player->tag(), "Player");

    // Taken before the walk, which ends at the first loss of health or after 3 seconds. Either way
    // it returns, so the bite is checked again afterwards.
    const float before = Health()->health;
    Walk(
        {0, 1, 0}, [&] { return Health()->health < before; }, 3);
    EXPECT_LT(Health()->health, before) << "the jaws bite";
    EXPECT_FALSE(psm->MotorControl()) << "caught: the stick does nothing";
    Seconds(1.5f);
    EXPECT_NEAR(Z(), 8, 1) << "pulled back into the jaws";
    EXPECT_FALSE(psm->MotorControl());
    // The trap still holds at 1.5 s after the bite, and by 2.1 s the player must be loose.
    Seconds(0.6f);
    const float released = Z();
    Walk(
        {0, 1, 0}, [] { return false; }, 1);
    EXPECT_GT(Z(), released + 2) << "free again after the trapped clip";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(LevelObjectsScenario, TheHingedDoorSwingsAwayShutsBehindAndHoldsWhileLocked) {
    // Turned so that its right direction points back at the player.
    engine::GameObject* go =
        FromTemplate("Prefabs/Levels/HingedDoor", {0.5f, 0, 3}, engine::Quaternion(engine::Vector3(0, 1.5708f, 0)));
    auto* door = go->GetComponent<korvane::GenericDoor>();
    engine::Transform* leaf = door->transform()->GetChild(0);
    // The leaf's own -z direction in the world tells where it stands: near (-1, 0, 0) it is shut,
    // near z 1 it is open ahead of the player, near z -1 open towards the start. The limit of 0.9
    // allows about 26 degrees of error.
    auto leafPointsTo = [&] { return leaf->TransformDirection({0, 0, -1}); };
    EXPECT_LT(leafPointsTo().x, -0.9f) << "shut across the doorway";

    WalkTo(2);
    Seconds(0.6f);
    EXPECT_GT(leafPointsTo().z, 0.9f) << "open, away from the player";
    WalkTo(6);
    Seconds(1.5f);
    EXPECT_GT(leafPointsTo().z, 0.9f) << "open for a while after the doorway empties";
    Seconds(1.5f);
    EXPECT_LT(leafPointsTo().x, -0.9f) << "shut again";

    // The values are filled in by position, so a change in the order of the lock's fields would
    // change their meaning here. The last one is the note that trying the door sends to the phone.
    door->lockParameters = {true, true, false, true, nullptr, "FINDKEY"};
    WalkTo(3.8f);
    Seconds(1);
    EXPECT_LT(leafPointsTo().x, -0.9f) << "a locked door stays shut";
    EXPECT_EQ(Phone(), std::vector<std::string>{"FINDKEY"});

    WalkTo(6);
    auto* keypad = Usable<korvane::DoorUnlocker>("Keypad", {0.3f, 0.5f, 6.3f}, "UNLOCK");
    keypad->door = door;
    keypad->actionAnimation = Clip("TypeCode", 1);
    PressUse();
    Seconds(1.1f);
    EXPECT_TRUE(Phone().empty()) << "the lock's note is gone";
    WalkTo(4);
    Seconds(0.6f);
    // The sign is the reverse of the first opening, because the player now comes from the far side
    // and the door again swings away from him.
    EXPECT_LT(leafPointsTo().z, -0.9f) << "open, away from the player coming back";
}

TEST_F(LevelObjectsScenario, CellDoorsOpenByTheirLeverAndByShootingThePadlock) {
    engine::GameObject* leverCell = FromTemplate("Prefabs/Levels/CellDoor", {2, 0, 3});
    engine::GameObject* lever = FromTemplate("Prefabs/Levels/CellDoorLever", {0, 0.5f, 2});
    lever->GetComponent<korvane::OpenCellDoorAction>()->cellDoor = leverCell->GetComponent<korvane::CellDoor>();
    WalkTo(1.7f);
    EXPECT_EQ(Prompt(), "Pull the lever");
    psm->ActionState();
    Seconds(0.6f);
    // Still shut at 0.6 s, open by 1.3 s: the door waits for the lever's pull instead of opening
    // at the press.
    EXPECT_FALSE(Open(leverCell));
    Seconds(0.7f);
    EXPECT_TRUE(Open(leverCell));
    EXPECT_FALSE(lever->activeSelf());

    engine::GameObject* lockedCell = FromTemplate("Prefabs/Levels/CellDoor", {0, 0, 8});
    // Placed after the walk to the lever, so that it hangs in the line of fire from where the
    // player now stands.
    engine::GameObject* padlock = FromTemplate("Prefabs/Levels/Padlock", AheadOfTheCamera(4));
    padlock->GetComponent<korvane::ShootDoor>()->doorAnimation =
        lockedCell->GetComponentInChildren<engine::Animation>();
    wc->mm42 = 40;
    Shoot([&] { return !padlock->activeSelf(); });
    EXPECT_FALSE(padlock->activeSelf());
    EXPECT_TRUE(lockedCell->GetComponentInChildren<engine::Animation>()->IsPlaying(kCellDoorOpen));
}

TEST_F(LevelObjectsScenario, ABrokenCrateGivesRoundsAndTheHudCountRises) {
    wc->mm42 = 30;
    wc->maximumBullets.pistolBullets = 100;
    wc->SetBoughtWeapon(CatalogueWeapon(1), 2);
    motion->cameraVector.y = kLookDown;
    Seconds(1);
    // The crate stands on the floor where the player's shots meet its middle.
    engine::Transform* cam = engine::GameObject::Find("PlayerCamera")->transform();
    // The next line divides by this slope. A level view would send the point off towards infinity,
    // and an upward one would put it behind the camera.
    ASSERT_LT(cam->forward().y, -0.1f) << "the player looks down";
    // Follows the view down to 0.4 m above the floor. With the camera at a height of 1.9 and a
    // slope of -0.3, the distance is 1.5 / 0.3 = 5, and 5 times -0.3 brings the height to 0.4.
    const Vector3 aim = cam->position() + cam->forward() * ((cam->position().y - 0.4f) / -cam->forward().y);
    engine::GameObject* crate = FromTemplate("Prefabs/Levels/AmmoCrate", {aim.x, 0, aim.z});
    auto* loot = crate->transform()->Find("Loot")->GetComponent<korvane::AmmoPickup>();
    loot->ammoType = korvane::ammoTypes::pistol;
    Shoot([&] { return loot->gameObject()->activeSelf(); });
    ASSERT_TRUE(loot->gameObject()->activeSelf()) << "open after six hits";
    EXPECT_EQ(crate->GetComponent<korvane::AmmoBox>()->damageDone, 6);
    const std::string before = gui->weaponIconTextGui->text();
    // Counted after the shooting, so the rounds spent on the crate do not upset the sum.
    const int rounds = wc->mm42 + loot->ammoCount;
    Walk({0, 1, 0}, [&] { return !loot->gameObject()->activeSelf(); });
    EXPECT_FALSE(loot->gameObject()->activeSelf()) << "taken by walking over it";
    EXPECT_EQ(wc->mm42, rounds);
    EXPECT_NE(gui->weaponIconTextGui->text(), before) << "the reserve on the HUD rises";
}

TEST_F(LevelObjectsScenario, TheArenaSupplyPointHidesWhenTakenAndComesBack) {
    engine::GameObject* go = Create("Supply");
    // The parent stays inactive while the template is put under it and the wait is set, so the
    // supply point starts its life with 5 seconds. For the same reason the search below passes
    // true, to include inactive objects.
    go->SetActive(false);
    engine::Instantiate(engine::Resources::Load<engine::Template>("Prefabs/Arena/ArenaAmmoPickUp"), go->transform());
    auto* supply = go->GetComponentInChildren<korvane::ArenaAmmoPickUp>(true);
    supply->spawnTime = 5;
    supply->transform()->SetPosition({0, 0.2f, 2});
    go->SetActive(true);
    // The supply point hides by switching off its renderer, so ask for that and not for whether
    // the object is active.
    auto shown = [&] { return supply->thisRenderer->enabled(); };
    EXPECT_FALSE(shown());
    Seconds(5.1f);
    EXPECT_TRUE(shown());
    // With every count at zero, whichever supply the point hands out shows up as a rise, and the
    // check below accepts any of them.
    wc->mm42 = wc->bullets = wc->shells = 0;
    wc->gotHealthPack = 0;
    WalkTo(2);
    EXPECT_FALSE(shown()) << "taken";
    EXPECT_TRUE(wc->mm42 > 0 || wc->bullets > 0 || wc->shells > 0 || wc->gotHealthPack == 1);
    WalkTo(5);  // out of reach, or it is taken again the moment it shows
    // The walk of about 3 m has already used up part of the 5 second wait, so 4.6 more are enough.
    Seconds(4.6f);
    EXPECT_TRUE(shown()) << "back after its wait";
}

}  // namespace
