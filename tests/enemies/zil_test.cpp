// The grenade boss from its template: the boss bar, the scaled damage, the
// panic and the volley its health picks, the stab reactions, and its one death.
#include <gtest/gtest.h>

#include "core/level_control.h"
#include "enemies/zil.h"
#include "engine/math/vector.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "player/grenade.h"
#include "player/player_damage_reciever.h"
#include "player/player_messages.h"
#include "player/zil_grenade.h"
#include "support/creature_fixture.h"
#include "support/message_sink.h"

namespace {

using korvane::DamageParams;
using korvane::Zil;

// Sets up a level, a boss and a message sink for each test. Most helpers drive the boss through
// SendMessage, so its message handlers are covered as well as the reactions behind them.
class ZilTest : public kvtest::CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        BuildCreatureLevel({0, 0, 12});
        // The base SetUp and the level come first, and the GUI is in place before a test makes a
        // boss.
        korvane::LevelControl::gameGui = gui;
        cutscene = Create("Cutscene")->AddComponent<kvtest::MessageSink>();
    }
    // The cutscene is assigned before the first frame. That one frame brings the boss to
    // IdlingProcess with its bar shown, which the first test checks and the others take as their
    // start.
    Zil* Ready(const engine::Vector3& at = {0, 0, 0}) {
        Zil* z = MakeZil(at);
        z->cutscene = cutscene->gameObject();
        Frames(1);
        return z;
    }
    // A hit of `damage` whose source is an object carrying `T` (none: a bare one).
    template <class T = void>
    void HitBy(Zil* z, float damage) {
        engine::GameObject* source = Create("Source");
        // With T left as void this branch is discarded at compile time, so AddComponent<void> is
        // never instantiated.
        if constexpr (!std::is_void_v<T>) source->AddComponent<T>();
        z->gameObject()->SendMessage(korvane::kGetDamage,
                                     DamageParams(source->transform(), z->transform()->position(), 10, damage));
    }
    void Noise(Zil* z, engine::Transform* source) {
        z->gameObject()->SendMessage(korvane::kHearSound, korvane::SoundParemeters(source, 1));
    }
    void Stab(Zil* z) { z->gameObject()->SendMessage(korvane::kBackStab, player->transform()); }
    engine::GameObject* BossPanel() { return engine::GameObject::Find("/_global/Menu Canvas/BossHealth/Panel"); }
    int CutscenesStarted() const {
        int n = 0;
        // Adds 1 for each matching message and 0 for others, so a repeated start shows up as 2.
        for (const auto& r : cutscene->received) n += r.name == "StartCutsceneActions";
        return n;
    }
    // Counts the grenades in the scene now, not the throws so far. The name test leaves out the
    // "Source" objects of HitBy and the ZilGrenadeDrop(Clone) a stab leaves behind.
    static int Grenades() {
        int n = 0;
        for (korvane::ZilGrenade* g : engine::CurrentScene().FindObjectsOfType<korvane::ZilGrenade>())
            n += g->gameObject()->name() == "ZilGrenade(Clone)";
        return n;
    }

    kvtest::MessageSink* cutscene = nullptr;
};

TEST_F(ZilTest, ShowsItsTranslatedNameOnTheBossBarAndItsHealthAsTheFill) {
    Zil* z = Ready();
    ASSERT_NE(BossPanel(), nullptr);
    EXPECT_TRUE(BossPanel()->activeSelf());
    EXPECT_EQ(BossPanel()->transform()->Find("BossName")->GetComponent<engine::Text>()->text(), "Zil");
    EXPECT_EQ(z->targetObject.TryGet(), player->transform());
    EXPECT_EQ(StateOf(z), "IdlingProcess");
    // Written straight to the field, so no hit tells the bar about it; after one frame 40 of 100
    // must read as 0.4.
    z->health = 40;
    Frames(1);
    EXPECT_FLOAT_EQ(BossPanel()->transform()->Find("HealthBar")->GetComponent<engine::Image>()->fillAmount(), 0.4f);
}

TEST_F(ZilTest, HandGrenadesHurtItAtAFifthAndEverythingElseAtAFiftieth) {
    Zil* z = Ready();
    // The hits add up: 100 / 5 takes 20 and leaves 80, 30 / 50 takes 0.6 and leaves 79.4, and the
    // boss's own kind of grenade counts as everything else, taking 2 to leave 77.4.
    HitBy<korvane::Grenade>(z, 100);
    EXPECT_NEAR(z->health, 80, 1e-4f);
    HitBy(z, 30);
    EXPECT_NEAR(z->health, 79.4f, 1e-4f);
    HitBy<korvane::ZilGrenade>(z, 100);
    EXPECT_NEAR(z->health, 77.4f, 1e-4f);
}

TEST_F(ZilTest, AShotThroughItsHitBoxesIsForwardedAndScaled) {
    Zil* z = Ready();
    engine::Transform* box = z->transform()->Find("metarig/hips");
    ASSERT_NE(box, nullptr);
    // Enters at the hip's receiver instead of the boss. 30 / 50 = 0.6 must be taken once; scaling
    // on both sides would take only 0.012.
    box->GetComponent<korvane::DamageReciever>()->GetDamage(DamageParams(player->transform(), box->position(), 5, 30));
    EXPECT_NEAR(z->health, 99.4f, 1e-4f);
    EXPECT_EQ(StateOf(z), "PanicProcess") << "a hit while calm";
}

// Which volley a panic ends in, and whether it turns to the player meanwhile.
TEST_F(ZilTest, ItsHealthPicksTheVolleyAndWhetherItAims) {
    struct Case {
        float health;
        const char* volley;
        bool turns;
    };
    // Each neighbouring pair differs in one answer: 100 and 60 share a volley but not the turning,
    // 60 and 50 share the turning but not the volley.
    for (const Case c : {Case{100, "DirectFaiahProcess", false}, Case{60, "DirectFaiahProcess", true},
                         Case{50, "RandomShotProcess", true}}) {
        SCOPED_TRACE(c.health);
        Zil* z = Ready({6, 0, 0});
        z->health = c.health;
        Noise(z, player->transform());
        ASSERT_EQ(StateOf(z), "PanicProcess");
        ASSERT_TRUE(RunUntilState(z, c.volley, 2));
        // The yaw is forced once the volley runs, so a change of over one degree in ten frames is
        // the volley's own turning and not rounding.
        z->transform()->SetEulerAngles({0, 90, 0});
        Frames(10);
        EXPECT_EQ(std::abs(z->transform()->eulerAngles().y - 90) > 1, c.turns);
        // The next case needs a boss with fresh state, and the frame lets the destruction finish
        // first.
        engine::Destroy(z->gameObject());
        Frames(1);
    }
}

TEST_F(ZilTest, AVolleyThrowsItsClipsGrenadesFromTheLaunchPointAndEndsIdle) {
    Zil* z = Ready();
    Noise(z, player->transform());
    ASSERT_TRUE(RunUntilState(z, "DirectFaiahProcess", 2));
    Seconds(0.7f);
    EXPECT_EQ(Grenades(), 1);
    // At 1.4 s the count is 2 only if the first grenade is still in the scene.
    Seconds(0.7f);
    EXPECT_EQ(Grenades(), 2);
    EXPECT_TRUE(RunUntilState(z, "IdlingProcess", 1));
}

TEST_F(ZilTest, ItHearsOnlyWhileItWandersAndNeverItself) {
    Zil* z = Ready();
    Noise(z, z->transform());
    EXPECT_EQ(StateOf(z), "IdlingProcess");
    Noise(z, player->transform());
    ASSERT_TRUE(RunUntilState(z, "DirectFaiahProcess", 2));
    // This noise comes in the middle of a volley; were it heard, the state would switch to
    // PanicProcess within the call, as it does from idle.
    Noise(z, player->transform());
    EXPECT_EQ(StateOf(z), "DirectFaiahProcess");
}

TEST_F(ZilTest, StabbedWhileCalmItDropsALiveGrenadeAndIgnoresASecondStab) {
    Zil* z = Ready();
    Stab(z);
    EXPECT_EQ(StateOf(z), "GetStabbedProcess");
    // Looked up with no frame in between: the drop exists, with its explosion already scheduled,
    // when the stab message returns.
    engine::GameObject* drop = engine::GameObject::Find("ZilGrenadeDrop(Clone)");
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->GetComponent<korvane::ZilGrenade>()->IsInvoking(korvane::kExplode));
    Seconds(0.3f);
    Stab(z);
    EXPECT_EQ(StateOf(z), "GetStabbedProcess");
    EXPECT_FLOAT_EQ(z->health, 100) << "a stab costs no health";
    EXPECT_TRUE(RunUntilState(z, "RandomShotProcess", 2));
}

TEST_F(ZilTest, StabbedWhileBusyItBreaksOutAndItsBlowReachesTwoMetres) {
    for (const float playerAt : {1.5f, 2.5f}) {
        SCOPED_TRACE(playerAt);
        Zil* z = Ready();
        player->transform()->SetPosition({0, 0, playerAt});
        // The 1.5 m case hurts the player, so health is refilled or the 2.5 m case would fail on
        // old damage.
        health->health = 100;
        // The noise puts the boss in its panic, which makes it busy; without it the stab would
        // lead to GetStabbedProcess.
        Noise(z, player->transform());
        Stab(z);
        ASSERT_EQ(StateOf(z), "BreakingOutProcess");
        Seconds(0.7f);
        EXPECT_EQ(health->health < 100, playerAt < 2);
        EXPECT_TRUE(RunUntilState(z, "DirectFaiahProcess", 1));
        engine::Destroy(z->gameObject());
        Frames(1);
    }
}

TEST_F(ZilTest, HealthAtExactlyZeroDoesNotKillTheNextHitDoes) {
    Zil* z = Ready();
    // The first hit takes 30 / 50 = 0.6, exactly what is left; the tolerance covers float
    // rounding.
    z->health = 0.6f;
    HitBy(z, 30);
    EXPECT_NEAR(z->health, 0, 1e-5f);
    EXPECT_FALSE(z->dead);
    HitBy(z, 30);
    EXPECT_TRUE(z->dead);
}

// Its death hides the bar, and the cutscene starts once 2 s later however
// often it is hit or killed afterwards.
TEST_F(ZilTest, ItsDeathHidesTheBarAndStartsTheCutsceneOnce) {
    Zil* z = Ready();
    z->gameObject()->SendMessage(korvane::kKill);
    EXPECT_TRUE(z->dead);
    EXPECT_FALSE(BossPanel()->activeSelf());
    EXPECT_EQ(StateOf(z), "PanicProcess");
    Seconds(1);
    // Each of these would take 500 / 50 = 10 from a living boss, leaving 70 instead of 100.
    for (int i = 0; i < 3; ++i) HitBy(z, 500);
    z->gameObject()->SendMessage(korvane::kKill);
    Stab(z);
    EXPECT_FLOAT_EQ(z->health, 100) << "a dead boss takes no more hits";
    EXPECT_EQ(CutscenesStarted(), 0);
    Seconds(1.1f);
    EXPECT_EQ(CutscenesStarted(), 1);
    // A second countdown begun by the kill at 1 s would end at 3 s, well inside this wait.
    Seconds(5);
    EXPECT_EQ(CutscenesStarted(), 1);
}

TEST_F(ZilTest, WithoutAGrenadeToThrowAVolleyLogsAndGoesOn) {
    Zil* z = Ready();
    // Cleared after Ready, so only the throw lacks its prefab; the volley must still run out and
    // return to idle.
    z->bulletPrefab = nullptr;
    Noise(z, player->transform());
    ASSERT_TRUE(RunUntilState(z, "DirectFaiahProcess", 2));
    EXPECT_TRUE(RunUntilState(z, "IdlingProcess", 3));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no grenade or launch point to throw from"));
    EXPECT_EQ(Grenades(), 0);
}

TEST_F(ZilTest, WithoutACutsceneItsEndIsAnErrorAndNothingElse) {
    Zil* z = Ready();
    z->cutscene = nullptr;
    z->Kill();
    // Just past the 2 s between death and cutscene, when the missing object is noticed.
    Seconds(2.1f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no cutscene to start"));
}

}  // namespace
