// A soldier made a boss by its binder: the bar with the translated name, the
// bar fed with the body's health, and what its death does.
#include "enemies/boss_settings.h"
#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/ubot.h"
#include "engine/ui/graphic.h"
#include "interface/in_game_gui.h"
#include "support/interface_fixture.h"
#include "support/message_sink.h"
#include "support/soldier_kinds_fixture.h"

namespace {

using engine::GameObject;
using korvane::BossSettings;

// Each test gets a fresh interface and puts a binder on a soldier through `MakeBoss`, then drives
// the fight by writing the body's health directly. The results are read from the interface's boss
// panel and the binder's own fields.
class BossSettingsTest : public kvtest::SoldierKindsTest {
protected:
    void SetUp() override {
        SoldierKindsTest::SetUp();
        GameObject* global = kvtest::BuildInterface();
        ASSERT_NE(global, nullptr) << log.Dump();
        gui = global->GetComponent<korvane::InGameGUI>();
        // `gameGui` is static and shared by the whole game, so it must be pointed at the new
        // interface on every `SetUp`, including the extra calls made inside the death test.
        korvane::LevelControl::gameGui = gui;
    }
    // A waiting rifleman with a binder; `before` sets the binder up before its start.
    template <class Setup>
    BossSettings* MakeBoss(Setup before) {
        GameObject* go = Make("Swat/Rifleman", {0, 0, 0});
        // Left waiting, as a soldier set to wait would be.
        auto* soldier = go->GetComponent<korvane::Ubot>();
        soldier->currentAction.Set(soldier, &korvane::Ubot::Wait);
        auto* boss = go->AddComponent<BossSettings>();
        boss->bossNameCode = "BOSSTSANTSA";
        // Runs after the component is added but before its first frame, so values such as
        // `assignAtStart` and `postbossObj` are in place when the binder starts.
        before(*boss);
        Frames(1);
        body = go->GetComponent<korvane::MainDamageReciever>();
        return boss;
    }
    BossSettings* MakeBoss() {
        return MakeBoss([](BossSettings&) {});
    }
    // A panel that was never created counts as hidden, so this can be asked before any boss has
    // been assigned.
    bool BarShown() const { return gui->bossPanel && gui->bossPanel->gameObject()->activeSelf(); }

    korvane::InGameGUI* gui = nullptr;
    korvane::MainDamageReciever* body = nullptr;
};

TEST_F(BossSettingsTest, TheBarShowsTheTranslatedNameAndWakesTheSoldier) {
    BossSettings* boss = MakeBoss();
    ASSERT_TRUE(BarShown());
    // The binder overwrites its name code with the translated text, so the code it was given
    // cannot be read back from this field afterwards.
    EXPECT_EQ(boss->bossNameCode, "Tsantsa");
    auto* name = gui->bossPanel->Find("BossName")->GetComponent<engine::Text>();
    EXPECT_EQ(name->text(), "Tsantsa");
    EXPECT_EQ(boss->bot->currentAction.stateName(), "Idling");
}

TEST_F(BossSettingsTest, ABinderSetToWaitLeavesTheBarAndTheSoldierUntilTheFightBegins) {
    BossSettings* boss = MakeBoss([](BossSettings& b) { b.assignAtStart = false; });
    Frames(5);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(boss->bot->currentAction.stateName(), "Wait");
    // The message does by hand what the start was told to skip: it shows the bar and moves the
    // soldier from "Wait" to "Idling".
    boss->gameObject()->SendMessage(korvane::kAssignBossParams);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(boss->bot->currentAction.stateName(), "Idling");
}

TEST_F(BossSettingsTest, TheBarFollowsTheBodysHealth) {
    MakeBoss();
    // Health is written straight into the field without a hit, so the bar must be reading the body
    // during the frame. 40 of 100 gives a fill of 0.4.
    body->health = 40;
    Frames(1);
    EXPECT_FLOAT_EQ(gui->bossHealth->fillAmount(), 0.4f);
}

TEST_F(BossSettingsTest, DeathAtOrBelowZeroHidesTheBarAndSendsTheSequenceOnce) {
    // Covers both sides of the death condition: health below zero and health of exactly zero.
    for (float last : {-5.0f, 0.0f}) {
        // Each pass rebuilds the world, so objects from the pass before must not be used again.
        // `SetUp` has to follow to restore `gui` and the static pointer to it.
        engine::Engine::Get().Reset();
        SetUp();
        GameObject* after = Create("PostBoss");
        auto* sink = after->AddComponent<kvtest::MessageSink>();
        BossSettings* boss = MakeBoss([&](BossSettings& b) { b.postbossObj = after; });
        body->health = last;
        EXPECT_FALSE(boss->bossIsDead) << "handled in the binder's next step, not in the hit";
        Frames(1);
        EXPECT_TRUE(boss->bossIsDead) << last;
        EXPECT_FALSE(BarShown()) << last;
        // A revival does not make it a boss again.
        body->Revive();
        Frames(2);
        // A second death after the revival. One message in the sink shows that the sequence was
        // not sent again, and the bar has to stay hidden.
        body->health = -1;
        Frames(2);
        EXPECT_EQ(sink->received, (std::vector<kvtest::MessageSink::Received>{{"StartPostBossSequence", ""}})) << last;
        EXPECT_FALSE(BarShown());
    }
}

TEST_F(BossSettingsTest, AReceiverWithoutAHandlerIsLoggedAndAMissingOneOnlyHidesTheBar) {
    // This object has no component to handle the message, so the send is logged as an error, yet
    // the boss must still end up marked dead.
    GameObject* deaf = Create("Deaf");
    BossSettings* boss = MakeBoss([&](BossSettings& b) { b.postbossObj = deaf; });
    body->health = -1;
    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SendMessage StartPostBossSequence has no receiver!"));
    EXPECT_TRUE(boss->bossIsDead);

    // Drops the error expected above, so the count of zero at the end speaks for the second boss
    // alone.
    log.Clear();
    GameObject* second = Make("Swat/Rifleman", {3, 0, 0});
    // `postbossObj` is left unset here. `MakeBoss` is not used, so `body` still belongs to the
    // first soldier and the new one's health has to be fetched from `second`.
    auto* alone = second->AddComponent<BossSettings>();
    Frames(1);
    second->GetComponent<korvane::MainDamageReciever>()->health = -1;
    Frames(1);
    EXPECT_TRUE(alone->bossIsDead);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
