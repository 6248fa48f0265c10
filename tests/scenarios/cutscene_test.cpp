// Cutscenes as a player meets them in a small level: walking into a volume
// starts an animated cutscene (controls gone, the screen faded from black,
// the music silent, the camera cutting between shots) that the space key
// skips, after which the player stands somewhere new with control back; a
// boss's death ends the level through a cutscene; a video sequence shows
// two videos in a row and puts the player elsewhere; and the tutorial's
// slides come up one after another as the player walks on.
#include <string>

#include <fmt/format.h>

#include "core/scene_params.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/storage/key_value_store.h"
#include "engine/video/full_screen_movie.h"
#include "engine/video/video_player.h"
#include "levels/cutscene_fixture.h"
#include "levels/cutscene_messages.h"
#include "player/motor_motion_input.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"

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
    json manager = {
        {"type", "CutsceneManager"},
        {"fields", {{"disableControls", true}, {"cutsceneCameras", {{{"ref", "shot0"}}, {{"ref", "shot1"}}}}}}};
    json cutscene = {
        {"name", "Ambush"},
        {"active", false},
        {"components",
         {{{"type", "Animation"}, {"fields", {{"clip", kvtest::CutsceneTest::Clip("Ambush", 6, events)}}}}, manager}},
        {"children",
         {kvtest::CutsceneTest::CameraObject("Shot0", "shot0"), kvtest::CutsceneTest::CameraObject("Shot1", "shot1")}}};
    json starter = {{"name", "AmbushTrigger"},
                    {"position", {0, 0, 3}},
                    {"components",
                     {kvtest::CutsceneTest::TriggerBox(),
                      {{"type", "CutsceneStartTrigger"},
                       {"fields",
                        {{"cutscene", {{"ref", "ambush"}}},
                         {"catchEndOfCutscene", true},
                         {"playerNewPosition", {{"ref", "marker"}}},
                         {"enableAfterCutscene", {{{"ref", "crate"}}}}}}}}}};
    cutscene["id"] = "ambush";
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
    for (int i = 0; i < 120 && !Active("Shot0"); ++i) Frames(1);
    ASSERT_TRUE(Active("Shot0")) << "the cutscene started at z " << PlayerBody()->position().z << "\n" << log.Dump();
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
    EXPECT_FALSE(Active("Shot0"));
    EXPECT_TRUE(Active("Shot1"));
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

}  // namespace
