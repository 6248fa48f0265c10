// The saws, the logs and the conveyor.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/scene/game_object.h"
#include "levels/killing_wood.h"
#include "levels/moving_saw.h"
#include "levels/rotationg_saw.h"
#include "levels/track_scroller.h"
#include "levels/track_trigger.h"
#include "support/machines_fixture.h"

namespace {

using engine::Vector3;

// Checks what saws, logs and a conveyor do to the bodies that touch them, and how the moving parts
// travel over time. Contact is made by calling the trigger handlers directly with a collider from
// Touching, so layers and parentage decide the outcome and positions do not matter. Probes on the
// collider's object and on its root count the kills. The belt and the conveyor are linked through
// the static TrackScroller::currentSpeed, which the conveyor tests set themselves.
class HazardsTest : public kvtest::MachinesTest {
protected:
    // A collider on `ownLayer`, on its own or under a root on `rootLayer`; both carry probes.
    engine::Collider* Touching(int ownLayer, int rootLayer, bool underRoot) {
        // Each call replaces own and root, so the expectations after it read fresh probes whose
        // counts start at zero.
        own = Probe("Part");
        own->gameObject()->SetLayer(ownLayer);
        // Without a separate root both pointers name the same probe and rootLayer goes unused. A
        // row expecting 1 and 1 then means one kill read twice.
        root = own;
        if (underRoot) {
            root = Probe("Body");
            root->gameObject()->SetLayer(rootLayer);
            own->transform()->SetParent(root->transform());
        }
        return own->gameObject()->AddComponent<engine::SphereCollider>();
    }

    kvtest::MachineProbe* own = nullptr;
    kvtest::MachineProbe* root = nullptr;
};

TEST_F(HazardsTest, SawsAndLogsKillThePlayerAndLivingBotsOnly) {
    struct Case {
        const char* what;
        int ownLayer, rootLayer;
        bool underRoot;
        int ownKilled, rootKilled;
    };
    // The kill goes to different objects. A player collider is killed on its own object, even
    // under another root (1, 0), while a living bot's hit box passes the kill up to its root (0,
    // 1). A hit box on layer 11 counts only when its root is on 13.
    const Case cases[] = {
        {"the player's own collider", 8, 8, false, 1, 1},
        {"a player collider under another root", 8, 0, true, 1, 0},
        {"a living bot's hit box", 11, 13, true, 0, 1},
        {"a living bot's root collider", 13, 13, false, 1, 1},
        {"a dead body's part", 12, 12, true, 0, 0},
        {"a hit box of no living body", 11, 0, true, 0, 0},
        {"level geometry", 9, 9, false, 0, 0},
    };
    for (const Case& c : cases) {
        for (int hazard = 0; hazard < 2; ++hazard) {
            // The collider is rebuilt for each hazard, so the saw's kill is not still on the probe
            // when the log is tested.
            engine::Collider* collider = Touching(c.ownLayer, c.rootLayer, c.underRoot);
            engine::GameObject* go = Create("Hazard");
            if (hazard == 0) go->AddComponent<korvane::RotationgSaw>()->OnTriggerEnter(collider);
            else go->AddComponent<korvane::KillingWood>()->OnTriggerEnter(collider);
            EXPECT_EQ(own->killed, c.ownKilled) << c.what << (hazard ? " (log)" : " (saw)");
            EXPECT_EQ(root->killed, c.rootKilled) << c.what << (hazard ? " (log)" : " (saw)");
        }
    }
}

TEST_F(HazardsTest, AKillWithoutAReceiverIsLoggedAndNothingElse) {
    engine::GameObject* body = Create("Dummy");
    // Layer 13 makes this body a valid victim, but it has no probe to take the Kill message.
    body->SetLayer(13);
    auto* collider = body->AddComponent<engine::SphereCollider>();
    Create("Saw")->AddComponent<korvane::RotationgSaw>()->OnTriggerEnter(collider);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SendMessage Kill has no receiver!"));
}

TEST_F(HazardsTest, BladesSpinByTheirDirectionAndStillKillWhenStopped) {
    for (int dir : {1, 0, -1}) {
        engine::GameObject* blade = Spawn("RotatingSaw", {0, 5, 0});
        blade->GetComponent<korvane::RotationgSaw>()->dir = dir;
        Frames(2);
        const float yaw = engine::EulerAngles(blade->transform()->rotation()).y;
        // Folds the yaw into -180 to 180 so that a backward turn compares directly: two frames at
        // -1 may read as 293.3, which becomes -66.7.
        const float turned = std::remainder(yaw, 360.0f);
        const float expected = static_cast<float>(dir) * 2 * 2000.0f / 60;  // two frames' turn
        EXPECT_NEAR(turned, expected, 0.1f) << "-1 spins the other way, 0 not at all";
        // The kill is tested for direction 0 too: a blade at rest is as deadly as a spinning one.
        blade->GetComponent<korvane::RotationgSaw>()->OnTriggerEnter(Touching(8, 8, false));
        EXPECT_EQ(own->killed, 1) << dir;
        engine::Destroy(blade);
    }
}

TEST_F(HazardsTest, AMovingSawTravelsALegIn1Point43SecondsAndComesBack) {
    struct Case {
        bool axisZ;
        int moveDir;
        float afterOneLeg, afterTwoLegs;  // the travelling coordinate
    };
    // With moveDir 1 the blade reaches 5 after one leg and is back at 0 after two. With moveDir 0
    // it is expected at 0 at both checks.
    for (const Case& c : {Case{false, 1, 5, 0}, Case{true, 1, 5, 0}, Case{false, 0, 0, 0}}) {
        engine::GameObject* from = Create("Start");
        engine::GameObject* to = Create("End");
        // The end lies 7 above the blade and 5 away on both x and z, so a blade that followed the
        // whole vector would fail the checks on the other axes.
        to->transform()->SetPosition({5, 9, 5});
        engine::GameObject* blade = Create("Blade");
        blade->transform()->SetPosition({0, 2, 0});
        auto* saw = Create("Saw")->AddComponent<korvane::MovingSaw>();
        saw->startPos = from->transform();
        saw->endPos = to->transform();
        saw->saw = blade->transform();
        saw->axisZ = c.axisZ;
        saw->moveDir = c.moveDir;
        const int axis = c.axisZ ? 2 : 0;
        Seconds(1.0f / 0.7f);
        // Five units in 1.43 s is about 0.06 a frame on average, so 0.1 allows for stopping a
        // frame early or late.
        EXPECT_NEAR(blade->transform()->position()[axis], c.afterOneLeg, 0.1f) << c.axisZ << c.moveDir;
        // 2 - axis picks the other horizontal coordinate: z when travelling along x, x when
        // travelling along z.
        EXPECT_NEAR(blade->transform()->position()[2 - axis], 0, 1e-5f) << "the other axes stay";
        EXPECT_NEAR(blade->transform()->position().y, 2, 1e-5f);
        Seconds(1.0f / 0.7f);
        EXPECT_NEAR(blade->transform()->position()[axis], c.afterTwoLegs, 0.1f) << c.axisZ << c.moveDir;
        engine::Destroy(saw->gameObject());
        Frames(1);
    }
}

TEST_F(HazardsTest, TheBeltWrapsToZeroAndItsSpeedOutlivesTheStop) {
    // The value is static and belongs to no one scroller, so it must be 0 when this test begins,
    // whatever ran before.
    EXPECT_EQ(korvane::TrackScroller::currentSpeed, 0) << "nothing has scrolled yet";
    engine::Material belt;
    auto* scroller = Create("Belt")->AddComponent<korvane::TrackScroller>();
    scroller->trackMat = &belt;
    scroller->speed = 0.4f;
    Frames(10);
    // Setting speed moves nothing by itself; the belt waits for StartScroll.
    EXPECT_EQ(belt.GetFloat("_Offset"), 0) << "not scrolling";
    scroller->StartScroll();
    Seconds(2.4f);
    // 2.4 s at 0.4 a second gives 0.96, just short of the wrap.
    EXPECT_NEAR(belt.GetFloat("_Offset"), 0.96f, 0.01f);
    float last = belt.GetFloat("_Offset");
    // Runs until the offset drops. At about 0.0067 a frame the remaining 0.04 takes six or seven
    // frames, so 30 is ample and keeps a belt that never wraps from looping forever.
    for (int frame = 0; frame < 30 && belt.GetFloat("_Offset") >= last; ++frame) {
        last = belt.GetFloat("_Offset");
        Frames(1);
    }
    EXPECT_EQ(belt.GetFloat("_Offset"), 0) << "past 1 it becomes exactly 0, not the remainder";
    EXPECT_FLOAT_EQ(korvane::TrackScroller::currentSpeed, 0.4f);
    scroller->StopScroll();
    const float stoppedAt = belt.GetFloat("_Offset");
    Frames(10);
    // Stopping freezes the offset where it is, but currentSpeed keeps its last value.
    EXPECT_EQ(belt.GetFloat("_Offset"), stoppedAt);
    EXPECT_FLOAT_EQ(korvane::TrackScroller::currentSpeed, 0.4f);
}

TEST_F(HazardsTest, TheConveyorCarriesThePlayerAndLoosePartsButNotPartsOfThePlayer) {
    // A frame has to pass first: with a delta time of 0 each expected shift would be 0 and the
    // table would prove nothing.
    Frames(1);
    ASSERT_GT(engine::Time::deltaTime(), 0);
    korvane::TrackScroller::currentSpeed = 2;
    auto* conveyor = Create("Conveyor")->AddComponent<korvane::TrackTrigger>();
    struct Case {
        const char* what;
        int ownLayer, rootLayer;
        bool underRoot;
        bool carried;
    };
    // The third row differs from the second only in its root's layer. A part parented to the
    // player already moves with the player, so carrying it as well would shift it twice.
    const Case cases[] = {
        {"the player", 8, 8, false, true},
        {"a ragdoll part", 12, 12, true, true},
        {"a part hanging from the player", 12, 8, true, false},
        {"a crate", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        engine::Collider* collider = Touching(c.ownLayer, c.rootLayer, c.underRoot);
        const Vector3 before = collider->transform()->position();
        conveyor->OnTriggerStay(collider);
        const Vector3 moved = collider->transform()->position() - before;
        // The volume's right is +x; carried bodies go left by right x dt x speed x 1.5.
        const float expected = c.carried ? -engine::Time::deltaTime() * 2 * 1.5f : 0;
        // At 60 frames a second a carried body moves 1/60 x 2 x 1.5 = 0.05 towards -x in one call.
        EXPECT_NEAR(moved.x, expected, 1e-6f) << c.what;
    }
}

TEST_F(HazardsTest, ALivingBodyWithoutAnAgentIsLeftAloneWithAWarning) {
    korvane::TrackScroller::currentSpeed = 1;
    // A hit box under a living root, built without a navigation agent, so the conveyor has nothing
    // to move the body through.
    engine::Collider* collider = Touching(11, 13, true);
    Create("Conveyor")->AddComponent<korvane::TrackTrigger>()->OnTriggerStay(collider);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "without a navigation agent"));
}

}  // namespace
