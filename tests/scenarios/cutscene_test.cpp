// Cutscenes as a player meets them in a small level: walking into a volume
// starts an animated cutscene (controls gone, the screen faded from black,
// the music silent, the camera cutting between shots) that the space key
// skips, after which the player stands somewhere new with control back; a
// boss's death ends the level through a cutscene; a video sequence shows
// two videos in a row and puts the player elsewhere; and the tutorial's
// slides come up one after another as the player walks on.
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/scene_params.h"
#include "enemies/enemy_messages.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/ui_dump.h"
#include "engine/video/full_screen_movie.h"
#include "engine/video/video_player.h"
#include "levels/cutscene_fixture.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"

namespace {

using engine::GameObject;
using engine::InputDriver;
using engine::Vector3;
using korvane::LevelControl;
using nlohmann::json;

class CutsceneScenarioTest : public kvtest::CutsceneTest {
protected:
    // Holds the walk key's axis for `seconds`.
    void Walk(float seconds) {
        InputDriver::SetAxis("Vertical", 1);
        Seconds(seconds);
        InputDriver::SetAxis("Vertical", 0);
    }
    static bool Active(const std::string& name) {
        GameObject* go = Object(name);
        return go && go->activeInHierarchy();
    }
};

// A cutscene 3 m ahead: its clip clears the black at once, cuts to the second
// camera at 2 s and would end at 6 s. After it the player stands at the
// marker, turned round, and a crate has appeared.
json AmbushCutscene() {
    json events = {{{"time", 0.0}, {"method", "ScreenFadeOut"}, {"float", 1.0}},
                   {{"time", 2.0}, {"method", "SwitchCamera"}},
                   {{"time", 6.0}, {"method", "StopCutscene"}}};
    json clip = {{"type", "Animation"}, {"fields", {{"clip", kvtest::CutsceneTest::Clip("Ambush", 6, events)}}}};
    json manager = {{"type", "CutsceneManager"}, {"fields", {{"disableControls", true}}}};
    json cutscene = {
        {"template", "Prefabs/Levels/Cutscene"}, {"name", "Ambush"}, {"id", "ambush"}, {"components", {clip, manager}}};
    json after = {{"cutscene", {{"ref", "ambush"}}},
                  {"playerNewPosition", {{"ref", "marker"}}},
                  {"enableAfterCutscene", {{{"ref", "crate"}}}}};
    json starter = {{"template", "Prefabs/Levels/CutsceneTrigger"},
                    {"name", "AmbushTrigger"},
                    {"position", {0, 0, 3}},
                    {"components", {{{"type", "CutsceneStartTrigger"}, {"fields", after}}}}};
    json marker = {{"name", "Marker"}, {"id", "marker"}, {"position", {-4, 0, 6}}, {"rotation", {-90, 180, 0}}};
    json crate = {{"name", "Crate"}, {"id", "crate"}, {"active", false}};
    return json::array({cutscene, starter, marker, crate});
}

TEST_F(CutsceneScenarioTest, WalkingInPlaysACutsceneThatSpaceSkips) {
    LoadCutsceneLevel(AmbushCutscene(), true);
    PastLevelStart();
    const float fullVolume = MusicVolume();
    ASSERT_GT(fullVolume, 0.2f);

    InputDriver::SetAxis("Vertical", 1);
    for (int i = 0; i < 120 && !Active("CutsceneCamera0"); ++i) Frames(1);
    ASSERT_TRUE(Active("CutsceneCamera0")) << "the cutscene started at z " << PlayerBody()->position().z << "\n"
                                           << log.Dump();
    EXPECT_FALSE(PlayerCameraOn());
    EXPECT_FALSE(HudShown());
    EXPECT_TRUE(SkipShown());
    EXPECT_FALSE(LevelControl::allowPause);

    // The clip fades the picture in from black over its first second, and
    // the held key walks the player no further.
    const Vector3 before = PlayerBody()->position();
    Frames(2);
    EXPECT_GT(BlackAlpha(), 0.9f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(BlackAlpha(), 0);
    InputDriver::SetAxis("Vertical", 0);
    EXPECT_LT(glm::length(PlayerBody()->position() - before), 0.5f) << "at most the last stride";
    EXPECT_LT(MusicVolume(), fullVolume * 0.6f) << "the music fades out";

    // The cut to the second shot.
    Seconds(1.0f);
    EXPECT_FALSE(Active("CutsceneCamera0"));
    EXPECT_TRUE(Active("CutsceneCamera1"));
    EXPECT_NEAR(MusicVolume(), 0, 0.02f);

    // Space skips: everything is given back and the after-effects run.
    InputDriver::TapKey(engine::KeyCode::Space);
    Frames(2);
    EXPECT_FALSE(SkipShown());
    EXPECT_EQ(Object("Ambush"), nullptr) << "the cutscene object is gone";
    EXPECT_TRUE(PlayerCameraOn());
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(LevelControl::allowPause);
    EXPECT_TRUE(Active("Crate"));
    const Vector3 at = PlayerBody()->position();
    EXPECT_NEAR(at.x, -4, 1e-3f);
    EXPECT_NEAR(at.z, 6, 1e-3f);
    const Vector3 facing = PlayerBody()->forward();
    EXPECT_NEAR(facing.z, -1, 1e-3f) << "turned round, upright";
    EXPECT_NEAR(facing.y, 0, 1e-3f);

    // The music comes back and the player walks again.
    Seconds(2.1f);
    EXPECT_GT(MusicVolume(), fullVolume * 0.9f);
    const Vector3 marker = PlayerBody()->position();
    Walk(0.5f);
    EXPECT_GT(glm::length(PlayerBody()->position() - marker), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

// The grenade boss's finale: a 3 s cutscene that ends the level by its own
// last event and leads to build index 4.
json FinaleCutscene() {
    json events = {{{"time", 0.0}, {"method", "ScreenFadeOut"}, {"float", 0.5}},
                   {{"time", 2.5}, {"method", "ScreenFadeIn"}, {"float", 0.5}},
                   {{"time", 3.0}, {"method", "StopCutscene"}}};
    json manager = {{"type", "CutsceneManager"},
                    {"fields", {{"hidePlayer", true}, {"cutsceneCameras", {{{"ref", "finaleCam"}}}}}}};
    json cutscene = {
        {"name", "Finale"},
        {"id", "finale"},
        {"active", false},
        {"components",
         {{{"type", "Animation"}, {"fields", {{"clip", kvtest::CutsceneTest::Clip("Finale", 3, events)}}}}, manager}},
        {"children", {kvtest::CutsceneTest::CameraObject("FinaleCam", "finaleCam")}}};
    json starter = {{"name", "FinaleStarter"},
                    {"components",
                     {{{"type", "CutsceneStartTrigger"},
                       {"fields",
                        {{"triggerMode", false},
                         {"cutscene", {{"ref", "finale"}}},
                         {"catchEndOfCutscene", true},
                         {"isLevelEnd", true},
                         {"nextLevel", 4}}}}}}};
    return json::array({cutscene, starter});
}

TEST_F(CutsceneScenarioTest, TheBossFinaleEndsTheLevelAndTheNextOneStartsFresh) {
    LoadCutsceneLevel(FinaleCutscene(), true);
    PastLevelStart();
    engine::Prefs::SetString("DepotSavedData", "a checkpoint of this level");

    // Two seconds after its death the boss starts the finale.
    Object("FinaleStarter")->SendMessage(korvane::kStartCutsceneActions);
    Frames(1);
    EXPECT_TRUE(Active("FinaleCam"));
    EXPECT_FALSE(LevelControl::player->activeSelf()) << "the player is hidden";
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(BlackAlpha(), 0);

    // The clip's last event: the level ends behind the loading screen.
    const auto loadsBefore = engine::SceneManager::loadsMade().size();
    Seconds(1.05f);
    EXPECT_EQ(engine::Prefs::GetInt(korvane::SceneParams::kDryStartKey, 0), 1);
    EXPECT_NE(engine::DumpVisibleUi().find("Loading..."), std::string::npos);
    EXPECT_EQ(engine::SceneManager::loadsMade().size(), loadsBefore);
    Seconds(1.0f);
    ASSERT_EQ(engine::SceneManager::loadsMade().size(), loadsBefore + 1);
    EXPECT_EQ(engine::SceneManager::loadsMade().back().buildIndex, 4);

    // The next level dropped its save and starts from its start kit.
    EXPECT_FALSE(engine::Prefs::HasKey(korvane::SceneParams::kDryStartKey));
    EXPECT_FALSE(engine::Prefs::HasKey("DepotSavedData"));
    EXPECT_EQ(engine::Prefs::GetInt("LastPlayedLevel", -1), 4);
    EXPECT_EQ(LevelControl::playerWeapon->mm42, 12);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

// A walk-in video sequence 3 m ahead whose video leads on to a second one;
// the player ends up at the marker, facing along +x.
json EscapeSequence() {
    json sequence = {{"type", "VideoCutscene"},
                     {"fields",
                      {{"isTrigger", true},
                       {"actionAnimation", {{"name", "Startle"}, {"length", 1}}},
                       {"videoTrigger", {{"ref", "first"}}},
                       {"newPos", {{"ref", "outside"}}},
                       {"toActivate", {{{"ref", "car"}}}}}}};
    auto screen = [](const std::string& name, const std::string& id, float length, const json& next) {
        json fields = {{"videoToPlay", {{"name", name + "Video"}, {"length", length}}}};
        if (!next.is_null()) fields["nextMissionTrigger"] = next;
        return json{{"name", name},
                    {"components",
                     {{{"type", "VideoPlayer"}},
                      {{"type", "AudioSource"}},
                      {{"type", "VideoTrigger"}, {"id", id}, {"fields", fields}}}},
                    {"children", {kvtest::CutsceneTest::CameraObject("Camera", id + "Cam")}}};
    };
    return json::array(
        {{{"name", "Escape"}, {"position", {0, 0, 3}}, {"components", {kvtest::CutsceneTest::TriggerBox(), sequence}}},
         screen("Corridor", "first", 2, {{"ref", "second"}}),
         screen("Rooftop", "second", 2, nullptr),
         {{"name", "Outside"}, {"id", "outside"}, {"position", {-8, 0, -6}}, {"rotation", {0, 90, 0}}},
         {{"name", "Car"}, {"id", "car"}, {"active", false}}});
}

TEST_F(CutsceneScenarioTest, AVideoSequencePlaysTwoVideosInARowAndMovesThePlayer) {
    LoadCutsceneLevel(EscapeSequence(), true);
    PastLevelStart();
    auto* corridor = Object("Corridor")->GetComponent<engine::VideoPlayer>();
    auto* rooftop = Object("Rooftop")->GetComponent<engine::VideoPlayer>();

    InputDriver::SetAxis("Vertical", 1);
    for (int i = 0; i < 120 && BlackAlpha() == 0; ++i) Frames(1);
    InputDriver::SetAxis("Vertical", 0);
    ASSERT_GT(BlackAlpha(), 0) << "the sequence started";
    EXPECT_FALSE(LevelControl::allowPause);

    // A second of fading to black, then the first video behind a clearing screen.
    Seconds(1.1f);
    EXPECT_TRUE(corridor->isPlaying());
    EXPECT_TRUE(Active("Corridor/Camera"));
    EXPECT_FALSE(PlayerCameraOn());
    EXPECT_FALSE(HudShown());

    // Its end: the player is outside, and the second video follows on its own.
    Seconds(2.1f);
    EXPECT_FALSE(corridor->isPlaying());
    EXPECT_TRUE(rooftop->isPlaying());
    EXPECT_TRUE(Active("Rooftop/Camera"));
    EXPECT_FALSE(Active("Corridor/Camera"));
    EXPECT_TRUE(Active("Car"));
    EXPECT_NEAR(PlayerBody()->position().x, -8, 0.05f);
    EXPECT_NEAR(PlayerBody()->position().z, -6, 0.05f);
    EXPECT_NEAR(PlayerBody()->forward().x, 1, 1e-3f);

    // After the second: the player's own view, the interface and control come back.
    Seconds(2.1f);
    EXPECT_FALSE(rooftop->isPlaying());
    EXPECT_TRUE(PlayerCameraOn());
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(LevelControl::allowPause);
    EXPECT_FLOAT_EQ(BlackAlpha(), 0);
    EXPECT_FALSE(Active("Escape")) << "the sequence switched itself off";
    const Vector3 outside = PlayerBody()->position();
    Walk(0.5f);
    EXPECT_GT(glm::length(PlayerBody()->position() - outside), 1) << "the player walks again";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(CutsceneScenarioTest, TheTutorialShowsItsSlidesInOrderAsThePlayerWalksOn) {
    // The tutorial's first three volumes one after another along the way ahead.
    LoadCutsceneLevel(TutorialObjects({{"TutorialStart", 2}, {"PistolTutorial", 4.5f}, {"HealthPackTutorial", 7}}),
                      true);
    PastLevelStart();
    std::vector<std::string> shown;
    std::string showing;
    float hudHiddenFor = 0;
    // Walks while no slide is up, stops to read one when it shows.
    for (int frame = 0; frame < 60 * 30 && shown.size() < 3; ++frame) {
        std::string now;
        for (const char* name : {"AimWalk", "Pistol", "Health", "Weapon"})
            if (Active(std::string("Tutorial/") + name + "Slide")) now = name;
        if (!now.empty() && now != showing) shown.push_back(now);
        showing = now;
        InputDriver::SetAxis("Vertical", now.empty() && LevelControl::allowPause ? 1.0f : 0.0f);
        Frames(1);
        if (!HudShown()) hudHiddenFor += 1.0f / 60;
    }
    InputDriver::SetAxis("Vertical", 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"AimWalk", "Pistol", "Health"}));
    ASSERT_EQ(engine::FullScreenMovie::requests().size(), 1u);
    EXPECT_EQ(engine::FullScreenMovie::requests()[0].file, "StartCutscene.mp4");
    EXPECT_FLOAT_EQ(LevelControl::playerDamage->health, 90) << "left for the health pack to heal";
    EXPECT_NEAR(hudHiddenFor, 4, 0.1f) << "the interface is hidden while the first slide shows";
}

}  // namespace
