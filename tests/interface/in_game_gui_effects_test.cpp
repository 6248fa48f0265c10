// The screen overlays and fades: blood held while critical, the heal flash,
// the damage ring's direction, the blackout and the timed fades.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "gui_fixture.h"

namespace {

using namespace engine;

class EffectsTest : public kvtest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        BuildAndStart();
    }
    Image* Black() { return At<Image>("/_global/GuiCanvas/Blackout"); }
};

TEST_F(EffectsTest, BloodHeldWhileLockedFadesWithin08SecondsOnceFreed) {
    Image* blood = HudImage("OnScreen/ScreenBlood");
    const Color red = blood->color();
    gui->lockScreenBlood = true;
    gui->ShowScreenBlood();
    Seconds(3);
    EXPECT_EQ(Alpha(blood), 0.5f);
    gui->lockScreenBlood = false;
    Seconds(0.7f);
    EXPECT_GT(Alpha(blood), 0);
    EXPECT_TRUE(gui->screenBloodIsUpdating);
    Seconds(0.12f);  // 0.8 s brings it to the 0.1 where it vanishes, a frame more below it
    EXPECT_EQ(Alpha(blood), 0);
    EXPECT_FALSE(gui->screenBloodIsUpdating);
    EXPECT_EQ(blood->color().r, red.r);  // only the alpha is written

    Image* heal = HudImage("OnScreen/ScreenHeal");
    gui->ShowScreenHeal();
    EXPECT_EQ(Alpha(heal), 0.5f);
    Seconds(0.5f);
    EXPECT_NEAR(Alpha(heal), 0.25f, 0.01f);
    Seconds(0.5f);
    EXPECT_EQ(Alpha(heal), 0);
    EXPECT_FALSE(gui->screenHealIsUpdating);
}

TEST_F(EffectsTest, TheDamageRingTurnsTowardsTheAttackerAndFades) {
    // The camera stands at the origin looking along +z, its right along +x.
    struct Case {
        Vector3 source;
        float ringZ;  // degrees, 0..360
    };
    Image* ring = HudImage("OnScreen/DamageRing");
    for (const Case& c : std::vector<Case>{{{0, 0, 5}, 0},
                                           {{5, 2, 0}, 270},
                                           {{-5, -1, 0}, 90},
                                           {{0, 0, -5}, 180},
                                           {{3, 0, 3}, 315},
                                           {{0, 4, 0}, 0}}) {  // straight above: no flat direction
        gui->ShowDamageRing(c.source);
        Frames(1);
        // The ring's top after a turn of ringZ about the screen axis.
        const float rad = glm::radians(c.ringZ);
        const Vector3 up = ring->transform()->up();
        EXPECT_NEAR(up.x, -std::sin(rad), 1e-3f) << c.source.x << "," << c.source.z;
        EXPECT_NEAR(up.y, std::cos(rad), 1e-3f) << c.source.x << "," << c.source.z;
    }
    EXPECT_NEAR(Alpha(ring), 1, 0.02f);
    Seconds(1);
    EXPECT_NEAR(Alpha(ring), 0.5f, 0.02f);
    gui->ShowDamageRing({0, 0, 5});  // a new hit starts it again
    Seconds(1.5f);
    EXPECT_NEAR(Alpha(ring), 0.25f, 0.02f);
    Seconds(0.55f);
    EXPECT_EQ(Alpha(ring), 0);
    EXPECT_FALSE(gui->updateDamageRing);
}

TEST_F(EffectsTest, FadesEndExactlyOnTheirTargetAndTheBlackoutHasNoCeiling) {
    Black()->SetColor({0, 0, 0, 0.3f});
    gui->ScreenFadeIn(2);
    Seconds(1);
    EXPECT_NEAR(Alpha(Black()), 0.65f, 0.01f);
    Seconds(1.02f);
    EXPECT_EQ(Alpha(Black()), 1);
    EXPECT_FALSE(gui->updateFading);
    gui->ScreenFadeOut(0.5f);
    Seconds(0.52f);
    EXPECT_EQ(Alpha(Black()), 0);

    gui->blackout = true;
    Seconds(6);
    EXPECT_NEAR(Alpha(Black()), 1.2f, 0.01f);
}

}  // namespace
