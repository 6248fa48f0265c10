// A small room with the level interface and the player, through the game's
// loop: a shot from behind shows on the HUD, a saved-game line comes and goes,
// and the pause menu's time scale holds the world until the game resumes.
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/level_control.h"
#include "engine/base/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "interface/in_game_gui.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_messages.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::InGameGUI;
using korvane::LevelControl;

// Fires one shot at the player when told to; it stands ahead of him, where a hit counts in full.
class Sniper : public Component {
    KV_COMPONENT(Sniper, Component)
public:
    bool fire = false;
    float damage = 30;
    void Update() override {
        if (!fire) return;
        fire = false;
        korvane::DamageParams hit(transform(), LevelControl::player->transform()->position(), 0, damage);
        LevelControl::player->SendMessage(korvane::kGetDamage, hit);
    }
};
KV_REGISTER(Sniper) {}

class HudRoomTest : public kvtest::GameTest {
protected:
    void Load() {
        ASSERT_TRUE(SceneManager::LoadSceneFile(kvtest::DataDir() / "scenes/hud.scene.json", 2)) << log.Dump();
        gui = LevelControl::gameGui.get();
        ASSERT_NE(gui, nullptr);
        Frames(2);
    }
    static std::string Text(const char* path) {
        return GameObject::Find(std::string("/_global/GuiCanvas/GuiHolder/") + path)
            ->GetComponent<engine::Text>()
            ->text();
    }
    static float Alpha(const char* path) {
        GameObject* go = GameObject::Find(path);
        auto* g = go ? go->GetComponent<Graphic>() : nullptr;
        return g ? g->color().a : -1.0f;
    }
    static float Health() { return LevelControl::player->GetComponent<korvane::PlayerDamageReciever>()->health; }
    static std::string HealthShown() { return fmt::format("hp: {}", static_cast<long>(std::nearbyint(Health()))); }
    InGameGUI* gui = nullptr;
};

TEST_F(HudRoomTest, AHitShowsOnTheHudALogLineComesAndGoesAndPauseHoldsTheWorld) {
    Load();
    EXPECT_EQ(Text("Controls/HealthButton/HealthText"), "hp: 100");

    auto* sniper = GameObject::Find("Sniper")->AddComponent<Sniper>();
    sniper->fire = true;
    Frames(1);
    const std::string afterFirst = Text("Controls/HealthButton/HealthText");
    EXPECT_EQ(afterFirst, HealthShown());
    EXPECT_NE(afterFirst, "hp: 100");
    const char* blood = "/_global/GuiCanvas/GuiHolder/OnScreen/ScreenBlood";
    EXPECT_GT(Alpha(blood), 0.4f);
    EXPECT_GT(Alpha("/_global/GuiCanvas/GuiHolder/OnScreen/DamageRing"), 0.9f);
    Seconds(1);
    EXPECT_EQ(Alpha(blood), 0);

    gui->LogMessage(gui->GetMenuTranslatedString("GAMESAVED"), 1, true);
    const char* line = "/_global/GuiCanvas/GuiHolder/OnScreen/LogBar/MessageText";
    Seconds(0.5f);
    EXPECT_EQ(Text("OnScreen/LogBar/MessageText"), "Game saved");
    EXPECT_GT(Alpha(line), 0.9f);
    EXPECT_GT(Alpha("/_global/GuiCanvas/GuiHolder/OnScreen/LogBar"), 0.4f);
    Seconds(1.5f);
    EXPECT_LE(Alpha(line), 0);
    EXPECT_LT(Alpha("/_global/GuiCanvas/GuiHolder/OnScreen/LogBar"), 0.05f);

    // Paused, a second hit's blood hardly fades in two seconds of real time.
    gui->SetPause(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.001f);
    sniper->fire = true;
    Frames(120);
    EXPECT_EQ(Text("Controls/HealthButton/HealthText"), HealthShown());
    EXPECT_LT(Health(), 99);
    EXPECT_GT(Alpha(blood), 0.45f);
    gui->SetPause(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    Seconds(1);
    EXPECT_EQ(Alpha(blood), 0);
    // The room is no playable level, so the level controller complains; the HUD must not.
    for (const auto& e : log.entries())
        EXPECT_FALSE(e.level != LogLevel::Message && e.file.starts_with("interface/in_game_gui")) << e.text;
}

TEST_F(HudRoomTest, StoredCameraSettingsReachThePlayerAtTheStart) {
    Prefs::SetInt("invmode", 1);
    Prefs::SetInt("fpsmode", 1);
    Load();
    EXPECT_EQ(LevelControl::player->GetComponent<korvane::MotorMotionInput>()->inverse, -1);
    EXPECT_TRUE(gui->inFPSMode);
}

}  // namespace
