// A story level through the game's loop: a phone call comes in (sound, log
// line, blinking menu button), the pause menu shows it, then a trap kills the
// player and the level comes back from its checkpoint behind the loading
// screen.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/ui/ui_dump.h"
#include "interface/menu_fixture.h"
#include "interface/note_helper.h"
#include "player/player_damage_reciever.h"

namespace {

using engine::Time;
using korvane::LevelControl;

// The level's script: the call comes 3 s into the level.
class PhoneCall : public engine::Component {
    KV_COMPONENT(PhoneCall, engine::Component)
public:
    bool called = false;
    float startedAt = 0;
    void Start() override { startedAt = Time::time(); }
    void Update() override {
        if (called || Time::time() - startedAt < 3) return;
        called = true;
        korvane::NoteHelper::AddSMS("CALL");
    }
};
KV_REGISTER(PhoneCall) {}

// A trap that kills whoever is in it once it is sprung.
class Trap : public engine::Component {
    KV_COMPONENT(Trap, engine::Component)
public:
    bool sprung = false;
    void Update() override {
        if (!sprung) return;
        sprung = false;
        LevelControl::playerDamage->Kill();
    }
};
KV_REGISTER(Trap) {}

class PhoneAndDeathTest : public kvtest::MenuTest {};

TEST_F(PhoneAndDeathTest, ACallShowsInTheMenuAndDeathReloadsTheLevel) {
    WriteLevelTexts({"CALL", "Mira: meet me***at the depot"});
    nlohmann::json level = Level();
    level["objects"].push_back({{"name", "Script"}, {"components", {{{"type", "PhoneCall"}}, {{"type", "Trap"}}}}});
    korvane::InGameGUI* gui = Load(level);
    EXPECT_NE(engine::DumpVisibleUi().find("Loading..."), std::string::npos);

    // The call rings, fills the log bar and sets the menu button blinking.
    Seconds(3.1f);
    ASSERT_EQ(gui->audioSrc->calls().size(), 1u);
    EXPECT_EQ(gui->audioSrc->calls()[0].clip, "SmsNotification");
    EXPECT_EQ(gui->logMessageGui->text(), "New message on your phone");
    bool blinkedOff = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        blinkedOff |= !gui->menuButtonGui->enabled();
    }
    EXPECT_TRUE(blinkedOff);

    // Escape: the game stops, the phone shows the message on two lines.
    engine::InputDriver::TapKey(engine::KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 0.01f);
    const std::string menu = engine::DumpVisibleUi();
    EXPECT_NE(menu.find(R"(text "Mira: meet me\nat the depot")"), std::string::npos) << menu;
    EXPECT_TRUE(gui->menuButtonGui->enabled());
    engine::InputDriver::TapKey(engine::KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // The trap: black-out at once, the death panel 2 s later, the loading
    // screen 3 s after that and the level again after its 1 s fade.
    engine::GameObject::Find("Script")->GetComponent<Trap>()->sprung = true;
    Frames(1);
    EXPECT_TRUE(gui->blackout);
    Seconds(2.05f);
    EXPECT_NE(engine::DumpVisibleUi().find("You are dead"), std::string::npos);
    const auto loadsBefore = engine::SceneManager::loadsMade().size();
    Seconds(3.0f);
    EXPECT_NE(engine::DumpVisibleUi().find("Loading..."), std::string::npos);
    EXPECT_EQ(engine::SceneManager::loadsMade().size(), loadsBefore);
    Seconds(1.05f);
    ASSERT_EQ(engine::SceneManager::loadsMade().size(), loadsBefore + 1);
    EXPECT_EQ(engine::SceneManager::loadsMade().back().buildIndex, 3);

    // A fresh level: alive, its phone empty, its own loading screen fading out.
    korvane::InGameGUI* reloaded = Gui();
    EXPECT_FALSE(reloaded->blackout);
    EXPECT_FALSE(LevelControl::playerDamage->dead);
    EXPECT_EQ(reloaded->messagesScroll->childCount(), 0);
    EXPECT_EQ(Splash()->currentAction.stateName(), "FadeOut");
    EXPECT_FALSE(LevelControl::allowPause);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
