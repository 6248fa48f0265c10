// The chainsaw boss: its saw cycle and stab window, the grab that the
// player's health decides, the five stabs, the flinch that breaks nothing,
// and the death that hides the bar and plays the video 2 s later.
#include "arenabots/boss_steps.h"
#include "engine/audio/audio_source.h"
#include "levels/track_scroller.h"
#include "support/boss_fixture.h"

namespace {

using engine::Vector3;

class CorpBoss : public kvtest::BossTest {
protected:
    bool PanelShown() const { return gui->bossPanel->gameObject()->activeSelf(); }
    // A boss that cannot reach the player in time: its chase ends in the stab window.
    korvane::Corp* SlowCorp() {
        BuildArena({0, 0, 0});
        auto* c = Corp({0, 0, -15});
        c->runSpeed = 0.5f;
        c->chaseTime = 2;
        return c;
    }
    // The player walks up to the boss with his knife and stabs it from the front.
    void KnifeFromFront(korvane::Corp* c) {
        player->transform()->SetPosition(c->transform()->position() + c->transform()->forward());
        c->ReturnFrontstabAnimation();
        Stab(c, true, PlayerAt());
    }
    // ... and runs off beyond its reach.
    void RunOff(const korvane::Corp* c) {
        player->transform()->SetPosition({0, 0, c->transform()->position().z < 0 ? 14.0f : -14.0f});
    }
};

TEST_F(CorpBoss, AfterItsChaseTheSlowRestartOpensTheStabWindowAndAFlinchDoesNotProlongIt) {
    auto* c = SlowCorp();
    Frames(2);
    EXPECT_EQ(State(c), "StartingChainsawFast");
    EXPECT_FALSE(c->thisCollider->enabled());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(gui->GetMenuTranslatedString("CORP"), c->bossNameCode);
    Seconds(0.9f);
    EXPECT_TRUE(c->chainsawTrack->scroll) << "the running saw's chain moves";
    ASSERT_TRUE(RunUntil(c, "StartingChainsawSlow", 2.6f));
    EXPECT_FALSE(c->chainsawTrack->scroll);
    EXPECT_TRUE(c->knifeIcon->activeSelf());
    EXPECT_TRUE(c->thisCollider->enabled());
    Seconds(1.5f);
    c->gameObject()->SendMessage(korvane::kGetHit, player->transform());
    EXPECT_EQ(State(c), "StartingChainsawSlow");
    Seconds(1.55f);  // the 3 s restart is over
    EXPECT_EQ(State(c), "Following");
    EXPECT_FALSE(c->knifeIcon->activeSelf());
    EXPECT_FALSE(c->thisCollider->enabled());
}

// Above 30 health the player lives through the grab; at 30 the kill clips play.
TEST_F(CorpBoss, TheGrabKillsAPlayerAtThirtyHealthOrLess) {
    struct Case {
        float health;
        bool kills;
    };
    for (const Case& k : {Case{31, false}, Case{30, true}}) {
        SCOPED_TRACE(k.health);
        BuildArena({0, 0, 0});
        health->healthRestoreSpeed = 0;
        auto* c = Corp({0, 0, -1.5f});
        Frames(2);
        health->health = k.health;
        ASSERT_TRUE(RunUntil(c, "MakingAttack", 1.5f));
        Frames(1);
        EXPECT_TRUE(Playing(c, k.kills ? c->killAnimation : c->simpleHitAnimation));
        EXPECT_EQ(c->playerCurrentClip, k.kills ? c->playerGetKilledAnimation : c->playerGetHitAnimation);
        EXPECT_FALSE(motor->canControl);
        Seconds(c->animationTime + 0.1f);
        EXPECT_EQ(health->dead, k.kills);
        if (!k.kills) {
            EXPECT_EQ(State(c), "StartingChainsawFast");
        }
    }
}

TEST_F(CorpBoss, TheKnifeChoosesTheKillingStabAtThirtyPercentAndTheSawRevs) {
    struct Case {
        float share;
        bool killing;
    };
    for (const Case& k : {Case{0.31f, false}, Case{0.3f, true}}) {
        SCOPED_TRACE(k.share);
        auto* c = SlowCorp();
        Frames(2);
        c->mainDamageRec->health = k.share * c->mainDamageRec->defaultHealth;
        const auto* answer = c->ReturnFrontstabAnimation();
        EXPECT_EQ(answer, k.killing ? c->playerKillAnimation : c->playerDoHitAnimation);
        EXPECT_EQ(c->deathStab, k.killing);
        EXPECT_EQ(c->corpCurrentStabAnimation, (k.killing ? c->corpKilledAnimation : c->corpStabbedAnimation)->name());
        EXPECT_EQ(c->chAudio->clip == c->chainsawFullspeed, k.killing);
    }
}

// Above 30 % a back stab slides the boss with its back to the knife; at or
// below it the boss turns to face it.
TEST_F(CorpBoss, ABackStabTurnsTheBossByItsHealth) {
    for (const float share : {0.5f, 0.3f}) {
        SCOPED_TRACE(share);
        auto* c = SlowCorp();
        Frames(2);
        c->mainDamageRec->health = share * c->mainDamageRec->defaultHealth;
        c->ReturnBackstabAnimation();
        const Vector3 knife = c->transform()->position() + Vector3(0, 0, -1);
        Stab(c, false, knife);
        Seconds(0.6f);
        const Vector3 toKnife = engine::Normalized(knife - c->transform()->position());
        const float facing = engine::Dot(c->transform()->forward(), toKnife);
        if (share > 0.3f) {
            EXPECT_LT(facing, -0.9f);
        } else {
            EXPECT_GT(facing, 0.9f);
        }
    }
}

// Four stabs from full health cost 20 % each; the fifth kills; the bar
// follows; the death hides it and plays the video once, 2 s later.
TEST_F(CorpBoss, FiveStabsKillItAndItsDeathStartsItsVideoTwoSecondsLater) {
    auto* c = SlowCorp();
    Frames(2);
    const float full = c->mainDamageRec->defaultHealth;
    for (int stab = 0; stab < 4; ++stab) {
        SCOPED_TRACE(stab);
        ASSERT_TRUE(RunUntil(c, "StartingChainsawSlow", 4));
        KnifeFromFront(c);
        EXPECT_EQ(State(c), "StabbingState");
        EXPECT_FALSE(c->knifeIcon->activeSelf());
        Seconds(1.3f);
        EXPECT_FLOAT_EQ(Health(c), full * (0.8f - 0.2f * static_cast<float>(stab)));
        EXPECT_FLOAT_EQ(gui->bossHealth->fillAmount(), Health(c) / full);
        EXPECT_EQ(State(c), "StartingChainsawFast");
        RunOff(c);
    }
    ASSERT_TRUE(RunUntil(c, "StartingChainsawSlow", 4));
    KnifeFromFront(c);
    Seconds(1.4f);
    EXPECT_FALSE(IsDead(c)) << "it waits for its clip's killing event";
    EXPECT_EQ(State(c), "StabbingState");
    Seconds(0.2f);
    ASSERT_TRUE(IsDead(c));
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(payments.empty());
    Seconds(1.7f);
    EXPECT_EQ(Starts(video), 0);
    c->gameObject()->SendMessage(korvane::kKillMain);
    Seconds(0.4f);
    EXPECT_EQ(Starts(video), 1);
    Seconds(3);
    EXPECT_EQ(Starts(video), 1) << "a second death starts nothing";
    EXPECT_EQ(video->transform()->parent(), nullptr) << "the video stays where it was placed";
}

TEST_F(CorpBoss, WithoutAVideoItDiesQuietly) {
    BuildArena({0, 0, 0});
    auto* c = Bot<korvane::Corp>("Bosses/Corp", {0, 0, -15});
    Frames(2);
    c->mainDamageRec->Kill();
    Seconds(2.5f);
    EXPECT_TRUE(IsDead(c));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
