// Video sequences, the movie scene and the volume that leads to the final
// scene: their timelines, where the player ends up, and what loads next.
#include <string>
#include <vector>

#include "core/scene_params.h"
#include "engine/math/quaternion.h"
#include "engine/physics/character_motor.h"
#include "engine/storage/key_value_store.h"
#include "levels/cutscene_fixture.h"
#include "levels/movie_player.h"
#include "levels/tsantsa_start_cutscene.h"
#include "levels/video_cutscene.h"
#include "levels/video_trigger.h"
#include "player/motor_motion_input.h"
#include "player/player_state_machine.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using korvane::LevelControl;
using korvane::VideoCutscene;
using nlohmann::json;

// Runs one scripted sequence through its whole timeline and samples the state at chosen moments.
// Objects() describes the level as JSON, and Build() loads it, steps past the level's start and
// returns the sequence. The tests start it with StartAction, OnTriggerEnter or PlayMovie and then
// advance game time with Seconds or Frames, so the numbers in a test add up from the call that
// started it. Results are read back through the static LevelControl, the HUD and the list of scene
// loads, which is why a level has to be loaded first. The last two tests reuse the fixture for the
// movie player and the final volume.
class VideoCutsceneTest : public kvtest::CutsceneTest {
protected:
    // "Sequence" 6 m ahead (an action object, or a volume with isTrigger), its
    // video "Screen" of 3 s and the marker "Spot" at (4, 0, 8), turned 90
    // degrees right and pitched down.
    static json Objects(const json& fields, bool withVideo = true) {
        json sequence = {{"type", "VideoCutscene"}, {"fields", fields}};
        // These keys are written after the caller's fields and so replace the same names there. An
        // empty argument arrives as a JSON null, which operator[] turns into an object, so
        // Build({}) works too.
        sequence["fields"]["newPos"] = {{"ref", "spot"}};
        sequence["fields"]["actionAnimation"] = {{"name", "PushButton"}, {"length", 1.5}};
        // Without the video only the reference is left out; the Screen object and its video stay
        // in the level, so that case is about a sequence that points at nothing.
        if (withVideo) sequence["fields"]["videoTrigger"] = {{"ref", "video"}};
        json video = {{"type", "VideoTrigger"},
                      {"id", "video"},
                      {"fields", {{"videoToPlay", {{"name", "Escape"}, {"length", 3}}}}}};
        // Later starts inactive, so finding it active afterwards shows that the sequence's
        // toActivate list was carried out.
        return json::array({{{"name", "Sequence"}, {"position", {0, 0, 6}}, {"components", {TriggerBox(), sequence}}},
                            {{"name", "Screen"},
                             {"components", {{{"type", "VideoPlayer"}}, video}},
                             {"children", {CameraObject("Camera", "screenCam")}}},
                            {{"name", "Spot"}, {"id", "spot"}, {"position", {4, 0, 8}}, {"rotation", {30, 90, 0}}},
                            {{"name", "Later"}, {"id", "later"}, {"active", false}}});
    }
    VideoCutscene* Build(const json& fields, bool withVideo = true) {
        LoadCutsceneLevel(Objects(fields, withVideo));
        PastLevelStart();
        return Sequence();
    }
    static VideoCutscene* Sequence() {
        GameObject* go = GameObject::Find("/Sequence");
        return go ? go->GetComponent<VideoCutscene>() : nullptr;
    }
    // The camera object's active flag stands for the video being on screen. The result of Find is
    // used unchecked, so the level must contain the objects from Objects().
    static bool VideoOn() { return GameObject::Find("/Screen/Camera")->activeSelf(); }
    // Both conditions are needed because they can change separately: the state machine's lock may
    // be released while the motor is still switched off.
    static bool CanMove() {
        const korvane::PlayerStateMachine* state = LevelControl::playerStateMachine.get();
        return state->charMot->canControl && !state->lockedState;
    }
};

// One run followed on a single clock: the action clip ends at 1.5 s, the video at 4.5 s and the
// last fade at 6.5 s. The samples fall at 0.75, 1.55, 2.55, 4.65, 5.5 and 6.55 s, so most sit just
// after a change.
TEST_F(VideoCutsceneTest, UsedByABossTheSequencePlaysItsVideoAndPutsThePlayerAtTheMarker) {
    VideoCutscene* sequence = Build({{"toActivate", {{{"ref", "later"}}}}});
    ASSERT_FALSE(LevelControl::playerStateMachine->lockedState);
    // Guards the later check that the sector is empty, which would otherwise pass without the
    // sequence clearing anything.
    ASSERT_FALSE(Control()->enemiesOnSector.empty()) << "the sector has enemies to clear";
    GameObject* boss = Create("Boss");
    boss->transform()->SetPosition({0, 0, 10});
    // The boss is passed as the one who acts, so the position checks at the end can tell the user
    // of the sequence from the player, who is the one moved.
    sequence->StartAction(boss->transform());
    EXPECT_FALSE(LevelControl::allowPause);

    // The action clip: the screen goes black over its 1.5 s.
    Seconds(0.75f);
    EXPECT_NEAR(BlackAlpha(), 0.5f, 0.03f);
    EXPECT_FALSE(VideoOn());

    // The video: the sector is cleared, the black clears over 1 s onto the video camera.
    Seconds(0.8f);
    EXPECT_TRUE(sequence->videoIsPlaying);
    EXPECT_TRUE(VideoOn());
    EXPECT_FALSE(HudShown());
    EXPECT_TRUE(Control()->enemiesOnSector.empty());
    // About 0.05 s into a clear of 1 s the alpha is still near 0.95.
    EXPECT_GT(BlackAlpha(), 0.8f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(BlackAlpha(), 0);
    EXPECT_FALSE(LevelControl::allowPause);

    // Its end: black at once, the player (not the boss) at the marker with only its yaw.
    Seconds(2.1f);
    EXPECT_FALSE(sequence->videoIsPlaying);
    EXPECT_FALSE(VideoOn());
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(LevelControl::allowPause);
    EXPECT_TRUE(CanMove());
    EXPECT_TRUE(GameObject::Find("/Later")->activeSelf());
    EXPECT_TRUE(log.Contains("action is ended"));
    EXPECT_NEAR(PlayerBody()->position().x, 4, 1e-3f);
    EXPECT_NEAR(PlayerBody()->position().z, 8, 1e-3f);
    EXPECT_NEAR(PlayerBody()->eulerAngles().y, 90, 0.1f);
    // The marker is pitched by 30 degrees; had that been copied, the forward vector's y would be
    // about 0.5 in size instead of 0.
    EXPECT_NEAR(PlayerBody()->forward().y, 0, 1e-3f) << "the marker's pitch is not taken";
    EXPECT_NEAR(boss->transform()->position().z, 10, 1e-4f);
    EXPECT_NEAR(Control()->motionInput->cameraVector.x, 90, 0.5f) << "the camera turned with the player";
    // 0.15 s into a clear of 2 s leaves an alpha of about 0.925.
    EXPECT_GT(BlackAlpha(), 0.9f);

    // Back to play: the black clears over 2 s, then the sequence switches itself off.
    Seconds(0.85f);
    // 0.15 s plus 0.85 s is half of the 2 s clear.
    EXPECT_NEAR(BlackAlpha(), 0.5f, 0.03f);
    Seconds(1.05f);
    EXPECT_FLOAT_EQ(BlackAlpha(), 0);
    EXPECT_FALSE(GameObject::Find("/Sequence")->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(VideoCutsceneTest, TheVolumeTurnsPausingOffForAnyBodyAndStartsOnlyForThePlayer) {
    VideoCutscene* sequence = Build({{"isTrigger", true}, {"playInstantly", true}});
    GameObject* bot = Create("Bot");
    bot->SetLayer(13);
    // The callback is called directly, so the result does not depend on colliders really
    // overlapping.
    sequence->OnTriggerEnter(bot->AddComponent<engine::BoxCollider>());
    EXPECT_FALSE(LevelControl::allowPause) << "even a bot passing through";
    // One frame is run so that a start put off to the next update would show up too.
    Frames(1);
    EXPECT_FALSE(sequence->videoIsPlaying);

    // Instantly: black and clearing over 1 s in the very frame the player enters.
    sequence->OnTriggerEnter(LevelControl::player->GetComponent<engine::Collider>());
    EXPECT_TRUE(sequence->videoIsPlaying);
    EXPECT_TRUE(LevelControl::playerStateMachine->lockedState);
    Frames(1);
    EXPECT_GT(BlackAlpha(), 0.95f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(BlackAlpha(), 0);
    // The action lock lasts a second; movement stays off until the end.
    EXPECT_FALSE(CanMove());
}

// The rows separate two decisions: a nonzero loadLevel sets the dry start key, while loadToMenu
// picks build index 0 and lets the black clear. With both set, as in the second row, the key is
// written and the menu still wins over level 4.
TEST_F(VideoCutsceneTest, TheEndLoadsTheNextLevelOrTheMenu) {
    struct Case {
        int loadLevel;
        bool loadToMenu;
        bool dryStart;
        int loaded;
        bool fadesBack;
    };
    const std::vector<Case> cases = {
        {4, false, true, 4, false},
        {4, true, true, 0, true},
        {0, true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loadLevel " << c.loadLevel << " menu " << c.loadToMenu);
        // Stored preferences outlive a level, so the 1 written by an earlier row would otherwise
        // spoil the third, which expects the key to be absent.
        engine::Prefs::DeleteKey(korvane::SceneParams::kDryStartKey);
        VideoCutscene* sequence = Build({{"loadLevel", c.loadLevel}, {"loadToMenu", c.loadToMenu}});
        // The list of loads keeps growing over the rows, so the count is taken after Build and
        // only the difference is checked.
        const auto loadsBefore = engine::SceneManager::loadsMade().size();
        // Starting here skips the 1.5 s action clip, so 3.1 s is already 0.1 s past the end of the
        // video.
        sequence->PlayMovie();
        Seconds(3.1f);
        EXPECT_FALSE(sequence->videoIsPlaying);
        EXPECT_EQ(engine::Prefs::GetInt(korvane::SceneParams::kDryStartKey, 0), c.dryStart ? 1 : 0);
        Seconds(0.5f);
        // 0.6 s after the end a 2 s clear has brought the alpha to about 0.7, while a screen that
        // stays black is still above 0.9.
        EXPECT_EQ(BlackAlpha() < 0.9f, c.fadesBack);
        Seconds(0.6f);
        ASSERT_EQ(engine::SceneManager::loadsMade().size(), loadsBefore + 1) << log.Dump();
        EXPECT_EQ(engine::SceneManager::loadsMade().back().buildIndex, c.loaded);
    }
}

TEST_F(VideoCutsceneTest, ASequenceWithoutAVideoStillGivesThePlayerBack) {
    VideoCutscene* sequence = Build({}, false);
    sequence->StartAction(LevelControl::player->transform());
    // Just past the 1.5 s clip, the point where the video would have begun.
    Seconds(1.6f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the video cutscene Sequence has no video to show"));
    // With no video to wait for, the end follows at once: 0.1 s later the player is released and
    // stands at the marker.
    Seconds(0.1f);
    EXPECT_FALSE(sequence->videoIsPlaying);
    EXPECT_TRUE(LevelControl::allowPause);
    EXPECT_TRUE(CanMove());
    EXPECT_NEAR(PlayerBody()->position().x, 4, 1e-3f);
}

TEST_F(VideoCutsceneTest, AClearedInterfaceFlagStaysClearedWhenTheVideoPlaysAgain) {
    VideoCutscene* sequence = Build({});
    auto* video = GameObject::Find("/Screen")->GetComponent<korvane::VideoTrigger>();
    sequence->PlayMovie();
    EXPECT_FALSE(video->hideGui);
    Seconds(3.2f);
    // Plays the video directly, without the sequence, after its first run of 3 s is over. The HUD
    // stays visible only if hideGui is still false.
    video->MakeAction();
    Frames(1);
    EXPECT_TRUE(HudShown());
}

// ---- the movie scene and the final volume ----

TEST_F(VideoCutsceneTest, TheMovieScenePlaysItsVideoThenGoesStraightToTheMenu) {
    json player = {{"name", "Movie"},
                   {"components", {{{"type", "MoviePlayer"}, {"fields", {{"videoTrigger", {{"ref", "video"}}}}}}}}};
    json objects = Objects({});
    objects.push_back(player);
    // PastLevelStart is left out on purpose: the movie starts with the level, and waiting would
    // use up part of its 3 s.
    LoadCutsceneLevel(objects);
    EXPECT_TRUE(VideoOn());
    const auto loadsBefore = engine::SceneManager::loadsMade().size();
    Seconds(2.9f);
    EXPECT_EQ(engine::SceneManager::loadsMade().size(), loadsBefore);
    // 3.1 s in all, so the load must come within 0.1 s of the video's end, with no fade before it.
    Seconds(0.2f);
    ASSERT_EQ(engine::SceneManager::loadsMade().size(), loadsBefore + 1);
    EXPECT_EQ(engine::SceneManager::loadsMade().back().buildIndex, 0);
    EXPECT_FALSE(engine::Prefs::HasKey(korvane::SceneParams::kDryStartKey));
}

TEST_F(VideoCutsceneTest, TheFinalVolumeLoadsTheLastCutsceneForThePlayerOnly) {
    LoadCutsceneLevel();
    GameObject* volume = Create("End");
    auto* end = volume->AddComponent<korvane::TsantsaStartCutscene>();
    GameObject* bot = Create("Bot");
    bot->SetLayer(13);
    end->OnTriggerEnter(bot->AddComponent<engine::BoxCollider>());
    // The pending load is read without running a frame, so the request has to be made inside the
    // callback itself.
    EXPECT_FALSE(engine::SceneManager::pendingLoad().has_value());
    end->OnTriggerEnter(LevelControl::player->GetComponent<engine::Collider>());
    ASSERT_TRUE(engine::SceneManager::pendingLoad().has_value());
    EXPECT_EQ(engine::SceneManager::pendingLoad()->name, "LastCutscene");
}

}  // namespace
