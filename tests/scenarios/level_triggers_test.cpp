// A small yard through the game's loop, walked as a player walks it: a note
// and a message arrive on the phone, the fight music starts, the camera flies
// to a lookout and back, an ambush appears at its spawners, the screen's tint
// follows the nearest colour probe, and the turret is carried, set down,
// shoots a "Gangster" it sees and blows up once its rounds are gone.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "arena/arena_turret.h"
#include "core/level_control.h"
#include "core/music_player.h"
#include "enemies/main_damage_reciever.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/math/vector.h"
#include "engine/scene/scene_manager.h"
#include "interface/in_game_gui.h"
#include "interface/menu_fixture.h"
#include "levels/screen_color.h"
#include "player/motor_motion_input.h"
#include "player/player_state_machine.h"

namespace {

using engine::Vector3;
using korvane::LevelControl;

class LevelTriggersTest : public kvtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        WriteResource("Materials/Probes/Red.mat.json", R"({"shader": "Standard", "color": [1, 0, 0, 1]})");
        WriteResource("Materials/Probes/Blue.mat.json", R"({"shader": "Standard", "color": [0, 0, 1, 1]})");
        WriteResource("Languages/TriggerYardEnglish.txt",
                      "YARDNOTE\nFind the way out of the yard\nYARDSMS\nThey are waiting behind the wall\n"
                      "LOOKOUT\nThe lookout sees the gate\n");
        std::ifstream in(kvtest::DataDir() / "scenes/trigger_yard.scene.json");
        Load(nlohmann::json::parse(in));
        PastLevelStart();
    }

    static engine::Transform* Body() { return LevelControl::player->transform(); }
    // Holds the keyboard's forward (or back) axis until the player passes `z`
    // or something takes the controls away.
    void WalkTo(float z) {
        const float dir = z > Body()->position().z ? 1.0f : -1.0f;
        engine::InputDriver::SetAxis("Vertical", dir);
        for (int frame = 0; frame < 1200; ++frame) {
            if ((Body()->position().z - z) * dir >= 0 || !LevelControl::playerStateMachine->MotorControl()) break;
            Frames(1);
        }
        engine::InputDriver::SetAxis("Vertical", 0);
    }
    static int Entries(const std::string& entry) {
        int n = 0;
        for (const auto& line : PhoneList()) n += line.rfind(entry, 0) == 0;
        return n;
    }
    static engine::Color Tint() {
        return engine::GameObject::Find("PlayerCamera")->GetComponent<korvane::ScreenColor>()->mainColor;
    }
    static std::string Music() {
        const engine::AudioSource* source = korvane::MusicPlayer::aud;
        return source && source->isPlaying() ? source->playingClip()->name() : "silence";
    }
    static engine::Transform* Camera() { return korvane::MotorMotionInput::cameraObject.get(); }
};

TEST_F(LevelTriggersTest, TheYardsVolumesProbesAndTurretAsThePlayerMeetsThem) {
    // Near the red probe the screen is tinted red.
    EXPECT_GT(Tint().r, Tint().b + 0.2f);
    EXPECT_EQ(Music(), "YardTheme");

    // The note: a log line and one phone entry, however often the player crosses the volume.
    WalkTo(4);
    EXPECT_EQ(Gui()->logMessageGui->text(), "New message on your phone");
    EXPECT_EQ(PhoneList(), (std::vector<std::string>{"sms YARDNOTE: Find the way out of the yard"}));
    WalkTo(1);
    WalkTo(4);
    EXPECT_EQ(Entries("sms YARDNOTE"), 1);

    WalkTo(7);
    EXPECT_EQ(Entries("sms YARDSMS: They are waiting behind the wall"), 1);

    // The fight music after the level theme's one-second fade.
    WalkTo(10);
    Seconds(1.2f);
    EXPECT_EQ(Music(), "YardFight");

    // The lookout: 1 s out, 2 s held, 1 s back, the player frozen meanwhile; then its note.
    WalkTo(13);
    EXPECT_TRUE(LevelControl::playerStateMachine->lockedState);
    const Vector3 stoodAt = Body()->position();
    Seconds(1.5f);
    EXPECT_LT(engine::Distance(Camera()->position(), Vector3(0, 12, 30)), 0.1f);
    EXPECT_FALSE(LevelControl::guiHolder->gameObject()->activeSelf());
    Seconds(2.6f);
    EXPECT_FALSE(LevelControl::playerStateMachine->lockedState);
    EXPECT_LT(engine::Distance(Camera()->position(), Body()->position()), 5);
    EXPECT_LT(engine::Distance(Body()->position(), stoodAt), 0.1f);
    EXPECT_EQ(Entries("sms LOOKOUT"), 1);

    // The ambush volume: one enemy at each of its spawners, counted in the sector.
    WalkTo(16);
    Frames(2);
    LevelControl* level = engine::GameObject::Find("_global")->GetComponent<LevelControl>();
    ASSERT_EQ(level->enemiesOnSector.size(), 2u);
    std::vector<float> xs;
    for (const auto& enemy : level->enemiesOnSector) {
        EXPECT_NEAR(enemy->position().z, 44, 0.5f);
        xs.push_back(std::round(enemy->position().x));
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-6, 6}));

    // The turret: taken with the use key, carried, set down; it turns to the
    // dummy behind the player, hurts it and blows up after its 40 rounds.
    auto* turret = engine::GameObject::Find("Turret")->GetComponent<korvane::ArenaTurret>();
    auto* dummy = engine::GameObject::Find("Dummy")->GetComponent<korvane::MainDamageReciever>();
    WalkTo(20.6f);
    Frames(2);
    engine::InputDriver::TapKey(engine::KeyCode::E);
    Seconds(1.2f);
    ASSERT_TRUE(turret->pickedUp) << log.Dump();
    EXPECT_TRUE(turret->transform()->IsChildOf(Body()));
    EXPECT_EQ(Gui()->messageTextGui->text(), "Put the turret down");
    WalkTo(24);
    Frames(10);
    engine::InputDriver::TapKey(engine::KeyCode::E);
    Seconds(1.2f);
    EXPECT_FALSE(turret->pickedUp);
    EXPECT_EQ(turret->transform()->parent(), nullptr);
    Seconds(1.5f);
    EXPECT_EQ(turret->currentAction.stateName(), "TrackEnemy");
    EXPECT_EQ(turret->targetObject.get(), dummy->transform());
    Vector3 toDummy = dummy->transform()->position() - turret->transform()->position();
    toDummy.y = 0;
    EXPECT_LT(engine::Angle(turret->yAxis->TransformDirection({-1, 0, 0}), toDummy), 10);
    EXPECT_LT(dummy->health, 5000);
    const engine::Ref<engine::GameObject> remains = turret->gameObject();
    Seconds(4);
    EXPECT_FALSE(remains->activeSelf());
    EXPECT_NE(engine::GameObject::Find("GrenadeExplosion(Clone)"), nullptr);
    EXPECT_EQ(turret->bulletsLeft, 0);

    // By the blue probe the tint has turned blue.
    EXPECT_GT(Tint().b, Tint().r + 0.05f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
