// The usable objects through the player's use protocol: notes, closets and
// bear traps, and the debug wall.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "level_objects_fixture.h"
#include "levels/add_note_action.h"
#include "levels/hide_in_closet.h"
#include "levels/hit_the_wall.h"
#include "levels/trap_action.h"
#include "levels/trap_enemy.h"
#include "support/message_sink.h"

namespace {

using korvane::AddNoteAction;
using korvane::HideInCloset;

// Follows a use from the button press to the end of its clip, checking the player's locks, control
// and the object's own result at each stage. PressUse gives the player one frame to find the
// object and then starts the action; the waits that follow are cut to the clip lengths, so a check
// falls clearly before or after the end. The closet and trap fixtures below build on the same
// level and add their own template objects.
class InteractionTest : public kvtest::LevelObjectsTest {
protected:
    void SetUp() override {
        LevelObjectsTest::SetUp();
        BuildLevel();
    }
};

TEST_F(InteractionTest, ANoteIsAddedAtTheEndOfEachUseUnlessItIsAddedOnce) {
    auto* note = Usable<AddNoteAction>("Note", {0, 0.5f, 0.3f}, "READNOTE");
    note->noteCode = "DEPOTNOTE";
    note->addOnce = false;
    note->actionAnimation = Clip("ReadNote", 1);

    PressUse();
    EXPECT_EQ(gui->messageTextGui->text(), "Read the note");
    EXPECT_TRUE(psm->lockedState);
    EXPECT_FALSE(psm->MotorControl());
    EXPECT_TRUE(psm->needRotation) << "the player turns towards the note";
    Seconds(0.5f);
    // If this press were accepted, a second note or a longer lock would show up in the checks
    // after the clip.
    psm->ActionState();  // during the clip: refused
    EXPECT_TRUE(Phone().empty()) << "the note comes at the end of the clip";
    Seconds(0.6f);
    EXPECT_EQ(Phone(), std::vector<std::string>{"DEPOTNOTE"});
    EXPECT_FALSE(psm->lockedState);
    EXPECT_TRUE(psm->MotorControl());

    PressUse();
    Seconds(1.1f);
    EXPECT_EQ(Phone().size(), 2u) << "not once: a note per completed use";
    // The earlier uses ran with addOnce off but still marked the note as added. Switching it on
    // now must therefore block the third use's note, although its clip plays as usual.
    note->addOnce = true;
    PressUse();
    Seconds(1.1f);
    EXPECT_EQ(Phone().size(), 2u) << "once, and a note was added before";
    EXPECT_TRUE(note->added);
}

TEST_F(InteractionTest, ANoteUsedFromWhereItLiesTurnsThePlayerNowhere) {
    // The note lies exactly at the player's position, so the direction to it has zero length and
    // cannot be normalized into a facing.
    auto* note = Usable<AddNoteAction>("Note", player->transform()->position(), "READNOTE");
    note->actionAnimation = Clip("ReadNote", 1);
    PressUse();
    ASSERT_TRUE(psm->needRotation);
    // The identity rotation is the fallback target in place of a rotation computed from the zero
    // vector.
    EXPECT_EQ(psm->rotationTarget, engine::Quaternion(1, 0, 0, 0));
    // Lets the turn run for some frames, so that a NaN in the target would have reached the
    // player's facing.
    Seconds(0.4f);
    const engine::Vector3 facing = player->transform()->forward();
    EXPECT_FALSE(std::isnan(facing.x) || std::isnan(facing.z));
}

TEST_F(InteractionTest, TheWallLogsBothStepsAndHandsOutRifleRoundsAtTheEnd) {
    // Raises the limit so that the 200 rounds fit beneath it.
    wc->maximumBullets.autoBullets = 500;
    auto* wall = Usable<korvane::HitTheWall>("Wall", {0, 0.5f, 0.3f});
    wall->actionAnimation = Clip("Punch", 0.5f);
    PressUse();
    EXPECT_EQ(log.Count(engine::LogLevel::Message, "action started"), 1u);
    // The rounds belong to the end of the action, so none may arrive with the press.
    EXPECT_EQ(wc->bullets, 0);
    Seconds(0.6f);
    EXPECT_EQ(log.Count(engine::LogLevel::Message, "action ended"), 1u);
    EXPECT_EQ(wc->bullets, 200);
    EXPECT_TRUE(psm->MotorControl());
}

// Puts a closet one metre ahead of the player. Each test adds a watcher before pressing use,
// because whether the player is seen is settled at the press.
class ClosetTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        closet = FromTemplate("Prefabs/Levels/Closet", {0, 0, 1});
        hide = closet->GetComponent<HideInCloset>();
        mesh = closet->transform()->Find("Mesh")->GetComponent<engine::Collider>();
        Frames(1);
    }
    // A soldier 8 m behind the closet's side, looking at the player (or away).
    void Watcher(bool facing) {
        auto* bot = Body("Watcher", {0, 1, -8}, kBodyLayer, "Gangster", 0.3f);
        // Unturned, the bot looks along +z towards the player; a yaw of 180 points it the other
        // way.
        if (!facing) bot->transform()->SetEulerAngles({0, 180, 0});
    }
    engine::GameObject* closet = nullptr;
    HideInCloset* hide = nullptr;
    engine::Collider* mesh = nullptr;
};

TEST_F(ClosetTest, UnseenThePlayerHidesUntilTheNextUseAndComesOutWhole) {
    Watcher(false);
    PressUse();
    EXPECT_TRUE(hide->occupied);
    EXPECT_TRUE(hide->inAction);
    // The tag changes at the press, before the come-in clip has played; it is what tells a hidden
    // player from a target.
    EXPECT_EQ(player->tag(), "Untagged");
    EXPECT_FALSE(mesh->enabled());
    EXPECT_TRUE(psm->semiLockedState);
    EXPECT_FALSE(Health()->showBlood);
    EXPECT_FALSE(psm->lockPhysics) << "not before the come-in clip has played";
    Seconds(0.5f);
    // Were this press taken as a wish to leave, occupied would be false below.
    psm->ActionState();  // during the come-in: ignored
    // With the half second before it this makes 1.6 s, past the end of the come-in clip.
    Seconds(1.1f);
    EXPECT_TRUE(hide->occupied);
    EXPECT_FALSE(hide->inAction);
    EXPECT_TRUE(psm->lockPhysics);
    EXPECT_FALSE(psm->MotorControl()) << "inside, the player stays without control";
    EXPECT_NEAR(player->transform()->position().z, 1, 0.1f) << "pulled into the closet";
    // Hiding has no time limit: the tag must not come back by itself.
    Seconds(2);
    EXPECT_EQ(player->tag(), "Untagged");

    PressUse();
    EXPECT_FALSE(hide->occupied);
    // The physics lock is released at the press, whereas the tag, control, blood and mesh are
    // checked once the come-out clip has had time to finish.
    EXPECT_FALSE(psm->lockPhysics);
    Seconds(1.6f);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_TRUE(psm->MotorControl());
    EXPECT_FALSE(psm->semiLockedState);
    EXPECT_TRUE(Health()->showBlood);
    EXPECT_TRUE(mesh->enabled());
}

TEST_F(ClosetTest, SeenGoingInThePlayerStaysATarget) {
    Watcher(true);
    PressUse();
    // Being seen does not prevent the hiding itself; it only keeps the player's tag.
    EXPECT_TRUE(hide->occupied);
    EXPECT_EQ(player->tag(), "Player");
}

// Sets a bear trap two metres ahead of the player. Its two colliders, Trigger and DamRec, are
// switched off together once it is sprung, which is how the tests tell a spent trap.
class TrapTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        CountHitsInFull();
        trap = FromTemplate("Prefabs/Levels/BearTrap", {0, 0, 2});
        Frames(1);
    }
    void CountHitsInFull() {
        // A multiplier of 1 leaves the trap's damage unscaled, so health can be compared with a
        // fixed number.
        Health()->damageMultiplyer = 1;
        auto* eye = Create("Eye", player->transform());
        eye->transform()->SetLocalPosition({0, 0, -1});
        Health()->playerCamera = eye->transform();
    }
    engine::Collider* Part(const char* name) const {
        return trap->transform()->Find(name)->GetComponent<engine::Collider>();
    }
    void WalkIn() {
        // Holding the stick's y moves the player along +z. The walk stops 0.2 m short of the
        // trap's centre, or after 3 s if the player never gets there.
        Walk(
            {0, 1, 0}, [&] { return player->transform()->position().z > 1.8f; }, 3);
    }
    engine::GameObject* trap = nullptr;
};

TEST_F(TrapTest, ThePlayerIsCaughtEvenInTheMiddleOfAnotherActionAndHurt) {
    psm->ExternalAction(Clip("Pull", 5), 5, Create("Lever"), true);
    ASSERT_TRUE(psm->lockedState);
    // A player locked in an action cannot walk, so the trap is brought to the player instead.
    trap->transform()->SetPosition(player->transform()->position());
    Frames(3);
    EXPECT_FALSE(Part("Trigger")->enabled());
    EXPECT_FALSE(Part("DamRec")->enabled());
    EXPECT_NEAR(Health()->health, 70, 0.5f);
    EXPECT_EQ(psm->externalCaller.get(), trap->transform()->Find("Trigger")->gameObject());
    EXPECT_TRUE(psm->updateExternalPosition) << "held in the jaws";
    // The lever's action would have lasted 5 s. Control returning after about 2 s shows that the
    // trap's action took its place.
    Seconds(2.1f);
    EXPECT_TRUE(psm->MotorControl()) << "let go when the trapped clip ends";
    EXPECT_FALSE(psm->updateExternalPosition);
}

TEST_F(TrapTest, ABotsHitBoxSpendsTheTrapAndTakesAHundred) {
    auto* hitBox = MovingBody("Leg", {3, 0.3f, 2}, kHitBoxLayer);
    auto* leg = hitBox->AddComponent<kvtest::Target>();
    // The leg is created 3 m to the side and then moved in, so the trap sees it enter.
    hitBox->transform()->SetPosition({0, 0.3f, 2});
    Frames(3);
    // Asserted rather than expected, because the lines below index the first hit.
    ASSERT_EQ(leg->hits.size(), 1u);
    EXPECT_EQ(leg->hits[0].damage, 100);
    EXPECT_EQ(leg->hits[0].pushForce, 20);
    const float before = Health()->health;
    WalkIn();
    EXPECT_EQ(Health()->health, before) << "a spent trap catches nobody";
    EXPECT_TRUE(psm->MotorControl());
}

TEST_F(TrapTest, AHitSpringsTheTrapAndItIsGoneTenSecondsLater) {
    trap->SendMessage(korvane::kGetDamage, korvane::DamageParams(nullptr, {0, 0, 0}, 0, 1));
    // No frame has run since the message, so the hit must switch both colliders off at once.
    EXPECT_FALSE(Part("DamRec")->enabled());
    EXPECT_FALSE(Part("Trigger")->enabled());
    // The reference turns false when the object is destroyed, which a plain pointer could not
    // show. The two waits bracket the ten seconds at 9.9 and 10.1.
    engine::Ref<engine::GameObject> still = trap;
    Seconds(9.9f);
    EXPECT_TRUE(still);
    Seconds(0.2f);
    EXPECT_FALSE(still);
}

}  // namespace
