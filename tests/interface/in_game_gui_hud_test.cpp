// The interface's creation and its HUD: what the player reads on the health,
// weapon and grenade widgets, the boss bar, the arena widgets, the settings
// the creation step stores, and a scene that lacks the widgets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arena/arena_status.h"
#include "arena/exp.h"
#include "engine/app/application.h"
#include "engine/base/time.h"
#include "engine/render/screen.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/sprite.h"
#include "gui_fixture.h"

namespace {

using namespace engine;
using korvane::InGameGUI;

// Adds nothing to GuiTest, so each test picks its own start: BuildAndStart when the interface may
// run at once, Build when fields, sprites or texts have to be in place before the first frame.
class HudTest : public kvtest::GuiTest {};

// Halves round to the even neighbour: 42.5 gives 42 but 43.5 gives 44, and -2.5 gives -2. Plain
// rounding away from zero would break the first and last cases.
TEST_F(HudTest, HealthAndAmmunitionTextsRoundAndJoinAsShown) {
    BuildAndStart();
    struct Case {
        float health;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{
             {42.5f, "hp: 42"}, {43.5f, "hp: 44"}, {99.6f, "hp: 100"}, {0.4f, "hp: 0"}, {-2.5f, "hp: -2"}}) {
        gui->UpdateHealthText(c.health);
        EXPECT_EQ(HudText("Controls/HealthButton/HealthText")->text(), c.shown) << c.health;
    }
    gui->SetWeaponBulletText(7, 21);
    EXPECT_EQ(HudText("Controls/WeaponButton/AmmoCount")->text(), "7/21");
    // The infinite form drops the slash and the second number, so the "7/21" left by the call
    // before must be replaced whole.
    gui->SetWeaponBulletTextInfinite(7);
    EXPECT_EQ(HudText("Controls/WeaponButton/AmmoCount")->text(), "7");
}

TEST_F(HudTest, TheGrenadeCounterHidesAtZeroAndComesBackWithItsCount) {
    BuildAndStart();
    Image* icon = HudImage("OnScreen/GrenadeIcon");
    Text* count = HudText("OnScreen/GrenadeIcon/GrenadeText");
    gui->SetGrenadeGui(3);
    EXPECT_TRUE(icon->enabled() && count->enabled());
    gui->SetGrenadeGui(0);
    EXPECT_FALSE(icon->enabled() || count->enabled());
    // The count is the same as before hiding, so a shortcut that skips unchanged values would
    // leave both widgets off here.
    gui->SetGrenadeGui(3);
    EXPECT_TRUE(icon->enabled() && count->enabled());
    EXPECT_EQ(count->text(), "3");
    // Shown already: only the text changes, a count switched off elsewhere stays off.
    count->SetEnabled(false);
    gui->SetGrenadeGui(2);
    EXPECT_EQ(count->text(), "2");
    EXPECT_FALSE(count->enabled());
}

TEST_F(HudTest, TheHealthTextBlinksOnGameTime) {
    BuildAndStart();
    Text* text = HudText("Controls/HealthButton/HealthText");
    // Starts from a half-transparent text, so the 1 read after the next call proves that the blink
    // sets the alpha itself at once.
    text->SetColor({1, 1, 1, 0.5f});
    gui->BlinkFindCoverText();
    EXPECT_EQ(Alpha(text), 1);
    // The alpha flips every 0.2 s. At 0.25 s one flip has passed and the text is gone; at 0.45 s
    // the second has brought it back.
    Seconds(0.25f);
    EXPECT_EQ(Alpha(text), 0);
    Seconds(0.2f);
    EXPECT_EQ(Alpha(text), 1);

    // Paused, a quarter second of real time is far from 0.2 s of game time.
    gui->SetPause(true);
    // Fifteen frames are the quarter second of real time, which would have crossed a flip if the
    // blink ran on real time.
    Frames(15);
    EXPECT_EQ(Alpha(text), 1);
    // Pausing slows game time but doesn't stop it, or the alpha could never reach 0 here. About
    // 0.15 s of game time is left to the next flip, and 1300 frames (some 22 s real) cover it
    // without reaching the one after, so the frame count depends on the pause's time scale.
    Frames(1300);
    EXPECT_EQ(Alpha(text), 0);
    gui->SetPause(false);

    // Called while the text is blinked out, so stopping has to restore the alpha as well as end
    // the flips. The second that follows would hold five of them.
    gui->StopBlinkingText();
    EXPECT_EQ(Alpha(text), 1);
    Seconds(1);
    EXPECT_EQ(Alpha(text), 1);
}

TEST_F(HudTest, CrosshairHealthPackAndHudRootSwitchWhatTheyShow) {
    ASSERT_NE(Build(), nullptr);
    auto simple = Sprite::Create(4, 4);
    auto pack = Sprite::Create(4, 4);
    // The interface is given bare pointers while the locals keep ownership, so both sprites have
    // to outlive every check below. They are assigned before the first frame so that the start
    // already finds them.
    gui->healthSimpleTexture = simple.get();
    gui->healthPackTexture = pack.get();
    Frames(1);
    // Hiding the cross switches off only the Image component; its object stays active, unlike
    // HideGui below, which deactivates the whole holder.
    gui->HideCross();
    EXPECT_FALSE(HudImage("OnScreen/Cross")->enabled());
    EXPECT_TRUE(HudImage("OnScreen/Cross")->gameObject()->activeSelf());
    gui->ShowCross();
    EXPECT_TRUE(HudImage("OnScreen/Cross")->enabled());
    gui->SetHealthPack(true);
    EXPECT_EQ(HudImage("Controls/HealthButton")->sprite(), pack.get());
    gui->SetHealthPack(false);
    EXPECT_EQ(HudImage("Controls/HealthButton")->sprite(), simple.get());
    gui->SetNewWeaponIcon(pack.get());
    EXPECT_EQ(HudImage("Controls/WeaponButton/WeaponIcon")->sprite(), pack.get());

    InGameGUI::HideGui(true);
    // Find has to return inactive objects too, otherwise this lookup would give null and the
    // holder could not be checked while hidden.
    EXPECT_FALSE(GameObject::Find("/_global/GuiCanvas/GuiHolder")->activeSelf());
    InGameGUI::HideGui(false);
    EXPECT_TRUE(GameObject::Find("/_global/GuiCanvas/GuiHolder")->activeSelf());
}

TEST_F(HudTest, TheBossBarShowsFillsAndHidesOnlyOnceSetUp) {
    BuildAndStart();
    // Hiding or filling before any boss bar was shown does nothing.
    gui->HideBossHealthBar();
    gui->UpdateBossHealth(0.5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();

    Transform* menu = GameObject::Find("/_global/Menu Canvas")->transform();
    if (Transform* templateBar = menu->Find("BossHealth")) {  // the test's own bar instead
        Destroy(templateBar->gameObject());
        // Gives the destruction a frame to take effect before an object of the same name is
        // created, so a lookup by name can't meet the old bar.
        Frames(1);
    }
    // The bar is built after the interface has started, so SetBossHealthBar must look its widgets
    // up when called and can't rely on references taken at the start.
    GameObject* panel = Create("Panel", Create("BossHealth", menu)->transform());
    auto* face = AddWidget<Image>(panel->transform(), "BossFace");
    auto* name = AddWidget<Text>(panel->transform(), "BossName");
    auto* bar = AddWidget<Image>(panel->transform(), "HealthBar");
    // Begins hidden, so that finding it active later proves SetBossHealthBar switched it on.
    panel->SetActive(false);
    auto sprite = Sprite::Create(8, 8);
    gui->SetBossHealthBar(sprite.get(), "Zil");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(face->sprite(), sprite.get());
    EXPECT_EQ(name->text(), "Zil");
    gui->UpdateBossHealth(1.25f);  // passed on unclamped
    EXPECT_EQ(bar->fillAmount(), 1.25f);
    gui->HideBossHealthBar();
    EXPECT_FALSE(panel->activeSelf());
}

// Replaces the arena widgets with a known set and keeps the slots and the banner for checking.
// BuildArenaWidgets has to run first in each test, because the static InGameGUI calls work on the
// widgets that its two SetUp calls register.
class ArenaWidgetsTest : public kvtest::GuiTest {
protected:
    // Three log slots, the statistics panel and the wave banner under the menu canvas.
    void BuildArenaWidgets() {
        ASSERT_NE(Build(), nullptr);
        Transform* menu = GameObject::Find("/_global/Menu Canvas")->transform();
        // Whatever the menu template holds of these gives way to the test's own.
        for (const char* own : {"Messages", "ArenaStats", "MessagePanel"})
            if (Transform* t = menu->Find(own)) Destroy(t->gameObject());
        // One frame serves two ends: the destroyed template widgets go before their names are
        // reused, and the interface starts, since Build alone runs no frame.
        Frames(1);
        Transform* messages = Create("Messages", menu)->transform();
        // Creation order gives the order in which lines take the slots, so slots[0] is the one the
        // first message must use.
        for (int i = 0; i < 3; ++i) {
            GameObject* slot = Create("Line" + std::to_string(i), messages);
            slot->AddComponent<Animation>();
            slot->AddComponent<Text>();
            slots.push_back(slot);
        }
        Transform* stats = Create("ArenaStats", menu)->transform();
        stats->gameObject()->SetActive(false);
        for (const char* n : {"Cache", "Enemies", "Wave"}) AddWidget<Text>(stats, n);
        AddWidget<Image>(stats, "ExpBar");
        GameObject* panel = Create("MessagePanel", menu);
        banner = panel->AddComponent<Animation>();
        AddWidget<Text>(panel->transform(), "WaveMessage");
        // Both calls come last because the widgets they pick up must already exist.
        gui->SetUpArenaLog();
        gui->SetUpArenaStats();
    }
    // One digit per slot in creation order: "010" means that only the second is active.
    std::string ActiveSlots() {
        std::string out;
        for (GameObject* s : slots) out += s->activeSelf() ? "1" : "0";
        return out;
    }
    std::vector<GameObject*> slots;
    Animation* banner = nullptr;
};

TEST_F(ArenaWidgetsTest, LogLinesTakeTheSlotsInTurnAndOnlyTheNewestShows) {
    BuildArenaWidgets();
    // Message i lands in slot i modulo 3, so the fifth (i = 4) reuses slot 1 and overwrites "+1$"
    // there.
    const std::vector<std::string> shown = {"100", "010", "001", "100", "010"};
    for (int i = 0; i < 5; ++i) {
        InGameGUI::ArenaMessage("+" + std::to_string(i) + "$");
        EXPECT_EQ(ActiveSlots(), shown[i]) << i;
    }
    EXPECT_EQ(slots[1]->GetComponent<Text>()->text(), "+4$");
    // The index names the slot for the next message, not the one just used: the last line went to
    // slot 1, so 2 follows.
    EXPECT_EQ(InGameGUI::lastMessage, 2);

    // An index carried over from an arena with more slots starts again at the first.
    InGameGUI::lastMessage = 7;
    InGameGUI::ArenaMessage("+9$");
    // An index out of range goes back to 0 and isn't wrapped: 7 modulo 3 would have given "010".
    EXPECT_EQ(ActiveSlots(), "100");
    EXPECT_EQ(slots[0]->GetComponent<Text>()->text(), "+9$");
}

TEST_F(ArenaWidgetsTest, StatisticsAndTheWaveBannerShowTheArenaValues) {
    BuildArenaWidgets();
    korvane::Exp::cache = 125.5f;
    korvane::Exp::currentExp = 30;
    korvane::Exp::expToUpgrade = 120;
    korvane::ArenaStatus::arenaCurrentWave = 4;
    // The values are set beforehand because loading fills the texts as well as showing the panel.
    // The experience bar gets 30 / 120 = 0.25.
    gui->LoadArenaStats();
    EXPECT_TRUE(InGameGUI::arenaStats->gameObject()->activeSelf());
    EXPECT_EQ(InGameGUI::cacheText->text(), "$125.5");
    EXPECT_EQ(InGameGUI::waveText->text(), "wave\n4");
    EXPECT_EQ(InGameGUI::enemyLeftText->text(), "0");
    EXPECT_FLOAT_EQ(InGameGUI::expBar->fillAmount(), 0.25f);

    // A level table that failed to load gives an empty bar, not a NaN.
    korvane::Exp::expToUpgrade = 0;
    // The update alone must refresh the bar, without loading the panel again. The current
    // experience is still 30, so the empty bar comes from the zero divisor.
    InGameGUI::UpdateArenaStats();
    EXPECT_EQ(InGameGUI::expBar->fillAmount(), 0);

    banner->gameObject()->SetActive(false);
    InGameGUI::MakeWaveMessage("Wave 5", 2);
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    EXPECT_EQ(InGameGUI::waveMessage->text(), "Wave 5");
    // The banner's Animation was given no clip, so the message must still appear with nothing to
    // play.
    EXPECT_FALSE(banner->isPlaying());
}

TEST_F(HudTest, CreationStoresQualityAndTheFirstScreenSizeOnly) {
    Screen::SetSize(1920, 1080);
    // No frame is run before the checks, so the settings must be applied and stored during
    // creation itself, not at the start.
    ASSERT_NE(Build(), nullptr);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Prefs::GetInt("Quality", -1), 1);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // The default of 60 is applied but not written, whereas the default quality is stored.
    EXPECT_FALSE(Prefs::HasKey("LimFPS"));
    // The key is spelled this way in storage; writer and reader must agree on it, or the first
    // size would be lost.
    EXPECT_EQ(Prefs::GetInt("OrigSceenWidth"), 1920);
    EXPECT_EQ(Prefs::GetInt("OrigSceenHeight"), 1080);

    // A later level on a lowered resolution keeps the first size and reads the stored settings.
    Prefs::SetInt("Quality", 3);
    Prefs::SetInt("LimFPS", 40);
    Destroy(global);
    Frames(1);
    Screen::SetSize(960, 540);
    ASSERT_NE(Build(), nullptr);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(Application::targetFrameRate(), 40);
    // The size comes from the stored values, not from the current 960 by 540 screen.
    EXPECT_EQ(gui->originalScreenSize, Vector2(1920, 1080));
    EXPECT_EQ(Prefs::GetInt("OrigSceenWidth"), 1920);
}

TEST_F(HudTest, TheStartTranslatesHiddenWidgetsThroughAMissingLanguageAndADanglingCode) {
    Prefs::SetString("Language", "Klingon");  // no such file: English answers
    ASSERT_NE(Build(), nullptr);
    Text* prompt = HudText("OnScreen/MessageBar/MessageText");  // the bar starts hidden
    Text* line = HudText("OnScreen/LogBar/MessageText");
    // A widget's own text is the translation key. It has to be set before the first frame, when
    // the start translates it; a code without an entry stays as it is.
    prompt->SetText("GAMESAVED");
    line->SetText("LEVELDESCR404");
    Frames(1);
    EXPECT_EQ(prompt->text(), "Game saved");
    EXPECT_EQ(line->text(), "LEVELDESCR404");
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Languages/Klingon file not found."));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "LEVELDESCR404 not found in translation"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
    Frames(10);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(HudTest, AMissingWidgetIsLoggedOnceAndItsOperationsDoNothing) {
    // The second round checks that the memory of a logged warning outlives the component: two
    // levels lack the same cross, yet the count below is exactly one.
    for (int level = 0; level < 2; ++level) {
        GameObject* bare = Create("_global");
        bare->SetActive(false);
        auto* lone = bare->AddComponent<InGameGUI>();
        bare->SetActive(true);
        Frames(1);
        lone->UpdateHealthText(50);
        lone->SetWeaponBulletText(1, 2);
        // Zero and then one takes the counter through both hiding and showing without an icon.
        lone->SetGrenadeGui(0);
        lone->SetGrenadeGui(1);
        lone->SetHealthPack(true);
        lone->ShowCross();
        lone->BlinkFindCoverText();
        lone->LogMessage("line", 1, true);
        lone->SetMessageText("prompt");
        lone->ShowScreenBlood();
        lone->ShowScreenHeal();
        lone->ShowDamageRing({1, 0, 1});
        lone->ScreenFadeIn(0.5f);
        lone->blackout = true;
        lone->SetBossHealthBar(nullptr, "Zil");
        // Longer than the 0.5 s fade and the log line's hold and fades together, so a flag still
        // set afterwards would mean an operation stuck on its missing widget.
        Seconds(3);
        EXPECT_FALSE(lone->logIsUpdating);
        EXPECT_FALSE(lone->updateFading);
        Destroy(bare);
        Frames(1);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "InGameGUI: the scene has no /_global/GuiCanvas/GuiHolder/OnScreen/Cross; "
                        "what it shows is left out"),
              1u)
        << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the scene has no PlayerCamera"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
