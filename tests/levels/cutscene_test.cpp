// The animated cutscene player, its starter, its effects and the hospital
// add-on, on the small depot level.
#include <string>
#include <vector>

#include "core/scene_params.h"
#include "engine/anim/animation.h"
#include "engine/input/cursor.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/storage/key_value_store.h"
#include "levels/cutscene_effects.h"
#include "levels/cutscene_fixture.h"
#include "levels/cutscene_manager.h"
#include "levels/cutscene_messages.h"
#include "levels/cutscene_start_trigger.h"
#include "levels/hosp_03_cutscene_addon.h"
#include "player/motor_motion_input.h"
#include "player/player_state_machine.h"
#include "support/message_sink.h"

namespace {

using engine::GameObject;
using korvane::CutsceneManager;
using korvane::CutsceneStartTrigger;
using korvane::LevelControl;
using nlohmann::json;

// Checks the cutscene player by loading the depot with a few extra JSON objects, running it for
// set frames and seconds, and reading back cameras, blackout, music and player state. Objects
// describes an inactive cutscene and its starter; Start loads both, calls the starter directly and
// hands back the running manager. The tests then act on the starter, the manager or the GUI and
// look at the result, sometimes in the same frame and sometimes after time has passed. The second
// fixture needs no running cutscene: it loads an object with muzzle and blood fields and sets off
// its effects by message or by direct call.
class CutscenePlayerTest : public kvtest::CutsceneTest {
protected:
    // An inactive cutscene "Scene" with a long clip and two cameras, started by
    // "Starter" (a trigger box 3 m ahead) that hears of its end.
    static json Objects(const json& managerFields = json::object(), const json& starterFields = json::object()) {
        // Ids tie the parts together: the manager names its cameras cam0 and cam1, and the starter
        // names the cutscene scene, so a changed id needs its references changed too.
        json fields = {{"cutsceneCameras", {{{"ref", "cam0"}}, {{"ref", "cam1"}}}}};
        // A caller that passes {} hands over a null value, not an empty object, and update would
        // throw on it. In a real object, a given key replaces the default whole: an empty
        // cutsceneCameras array leaves no camera at all.
        if (managerFields.is_object()) fields.update(managerFields);
        json cutscene = {{"name", "Scene"},
                         {"id", "scene"},
                         {"active", false},
                         {"components",
                          {{{"type", "Animation"}, {"fields", {{"clip", Clip("Long", 60, json::array())}}}},
                           {{"type", "CutsceneManager"}, {"fields", fields}}}},
                         {"children", {CameraObject("Cam0", "cam0"), CameraObject("Cam1", "cam1")}}};
        // With catchEndOfCutscene on, the starter's object receives CutsceneEnded, which the
        // fake-end test records.
        json starter = {{"catchEndOfCutscene", true}, {"cutscene", {{"ref", "scene"}}}};
        if (starterFields.is_object()) starter.update(starterFields);
        json start = {{"name", "Starter"},
                      {"position", {0, 0, 3}},
                      {"components", {TriggerBox(), {{"type", "CutsceneStartTrigger"}, {"fields", starter}}}}};
        return json::array({cutscene, start});
    }
    // Goes round the trigger box, so the player need not move. The level start is passed before
    // the starter runs, and one frame follows it, so the manager returned has already been through
    // a frame of playing.
    CutsceneManager* Start(const json& managerFields = json::object(), const json& starterFields = json::object()) {
        LoadCutsceneLevel(Objects(managerFields, starterFields));
        PastLevelStart();
        Starter()->StartCutsceneActions();
        Frames(1);
        return Manager();
    }
    static CutsceneStartTrigger* Starter() { return Object("Starter")->GetComponent<CutsceneStartTrigger>(); }
    // Looks the object up anew by its path on each call. This finds it while it is switched off
    // and gives null once it is destroyed, so tests can check its fate without touching a dead
    // pointer.
    static CutsceneManager* Manager() {
        GameObject* go = GameObject::Find("/Scene");
        return go ? go->GetComponent<CutsceneManager>() : nullptr;
    }
    // Valid only while the cutscene object exists, because the camera found is used without a null
    // check.
    static bool CameraOn(const char* name) { return GameObject::Find(std::string("/Scene/") + name)->activeSelf(); }
};

TEST_F(CutscenePlayerTest, PlayingTakesThePlayerAwayAndStoppingGivesEverythingBack) {
    CutsceneManager* cutscene = Start({{"disableControls", true}, {"hidePlayer", true}});
    ASSERT_NE(cutscene, nullptr) << log.Dump();
    // The player object is hidden, not destroyed, so this pointer still serves after the skip.
    auto* motion = LevelControl::player->GetComponent<korvane::MotorMotionInput>();
    EXPECT_FALSE(motion->enabled());
    EXPECT_FALSE(LevelControl::allowPause);
    EXPECT_TRUE(engine::Cursor::visible());
    EXPECT_TRUE(SkipShown());
    EXPECT_EQ(Gui()->currentCutscene.get(), cutscene);
    EXPECT_FLOAT_EQ(BlackAlpha(), 1);
    EXPECT_TRUE(CameraOn("Cam0"));
    EXPECT_FALSE(PlayerCameraOn());
    EXPECT_FALSE(HudShown());
    EXPECT_FALSE(LevelControl::player->activeSelf());
    EXPECT_TRUE(cutscene->thisAnimation->IsPlaying(engine::Name("Long")));
    // Full volume is 0.3. One second into the two-second fade leaves 0.3 * (1 - 1/2) = 0.15, and
    // the tolerance takes up the extra frame run inside Start.
    Seconds(1);
    EXPECT_NEAR(MusicVolume(), 0.15f, 0.02f) << "half way through the 2 s fade";

    // The checks up to the next Frames call run with no time passing, so the skip has to hand back
    // pause, cursor, cameras, HUD and control at once.
    Gui()->SkipCutscene();
    EXPECT_TRUE(LevelControl::allowPause);
    EXPECT_FALSE(engine::Cursor::visible());
    EXPECT_FALSE(SkipShown());
    EXPECT_FLOAT_EQ(BlackAlpha(), 0);
    EXPECT_TRUE(PlayerCameraOn());
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(LevelControl::player->activeSelf());
    EXPECT_TRUE(motion->enabled());
    // Destruction is carried out as the frame runs, so one must pass before the look-up gives
    // null. The cutscene pointer must not be used from here on.
    Frames(1);
    EXPECT_EQ(Manager(), nullptr) << "destroyed at the end";
    Seconds(2.1f);
    EXPECT_NEAR(MusicVolume(), 0.3f, 0.02f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

// A fake end returns pause and HUD, but the cameras, the blackout and the music fade stay with the
// cutscene, whose object lives on.
TEST_F(CutscenePlayerTest, AFakeEndGivesThePlayerBackAndLeavesThePictureAsItIs) {
    CutsceneManager* cutscene = Start({{"fakeCutsceneEnd", true}, {"disableControls", true}});
    // Added after the start, so it records just what reaches the starter's object from then on.
    kvtest::MessageSink* sink = Object("Starter")->AddComponent<kvtest::MessageSink>();
    Seconds(1);
    cutscene->StopCutscene();
    Frames(1);
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(LevelControl::allowPause);
    ASSERT_EQ(Manager(), cutscene) << "the object carries on";
    EXPECT_TRUE(cutscene->gameObject()->activeSelf());
    EXPECT_TRUE(CameraOn("Cam0"));
    EXPECT_FALSE(PlayerCameraOn());
    EXPECT_FLOAT_EQ(BlackAlpha(), 1);
    EXPECT_LT(MusicVolume(), 0.2f) << "still fading out";
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(sink->received.size(), 1u);
    EXPECT_EQ(sink->received[0].name, "CutsceneEnded");
}

// Destroying is the default: the first test leaves the field out and its object is gone a frame
// after the skip. Here the same single frame passes and the manager is still found.
TEST_F(CutscenePlayerTest, WithoutDestroyingTheCutsceneIsOnlySwitchedOff) {
    CutsceneManager* cutscene = Start({{"destroyAtTheEnd", false}});
    cutscene->StopCutscene();
    Frames(1);
    ASSERT_EQ(Manager(), cutscene);
    EXPECT_FALSE(cutscene->gameObject()->activeSelf());
}

// Each case sets the screen, starts a fade and samples it at half its real length and just after
// its end. They share one running cutscene, so a fade has to be finished before the next case
// begins.
TEST_F(CutscenePlayerTest, FadesRunOnTheirOwnStateAndEndOnTheirTarget) {
    CutsceneManager* cutscene = Start();
    struct Case {
        const char* what;
        float alphaBefore;
        bool fadeIn;
        float time;
        float alphaHalfWay;
        float seconds;  // the fade's real length
    };
    // A fade out ignores the clear screen and runs from 1 to 0, so half way is 0.5. A fade in from
    // 0.5 has 0.5 left to climb and stands at 0.5 + 0.5 / 2 = 0.75. A time of 0 is taken as 1 s,
    // so half a second gives 0.5.
    const std::vector<Case> cases = {
        {"out starts from full black even on a clear screen", 0, false, 2, 0.5f, 2},
        {"in starts where the screen is", 0.5f, true, 2, 0.75f, 2},
        {"a time of 0 means a second", 1, false, 0, 0.5f, 1},
    };
    auto* black = GameObject::Find("/_global/GuiCanvas/Blackout")->GetComponent<engine::Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        black->SetColor({0, 0, 0, c.alphaBefore});
        if (c.fadeIn) cutscene->ScreenFadeIn(c.time);
        else cutscene->ScreenFadeOut(c.time);
        Seconds(c.seconds / 2);
        EXPECT_NEAR(BlackAlpha(), c.alphaHalfWay, 0.02f);
        // The extra 0.05 s carries the clock past the end, where the alpha must sit on its target
        // and not overshoot.
        Seconds(c.seconds / 2 + 0.05f);
        EXPECT_FLOAT_EQ(BlackAlpha(), c.fadeIn ? 1.0f : 0.0f);
        // Were this still set, the old fade would be running when the next case sets its own
        // alpha.
        EXPECT_FALSE(cutscene->fade.updateFading);
    }
    EXPECT_EQ(black->color().r, 0);
}

// Start leaves Cam0 on, so three cuts between two cameras show Cam1, Cam0 and Cam1 again.
TEST_F(CutscenePlayerTest, CamerasCutBackAndForthAndOneCameraCannotCut) {
    CutsceneManager* cutscene = Start();
    const std::vector<const char*> shown = {"Cam1", "Cam0", "Cam1"};
    for (const char* expected : shown) {
        cutscene->SwitchCamera();
        EXPECT_TRUE(CameraOn(expected)) << expected;
        // Both cameras on, or both off, would make the two values equal.
        EXPECT_NE(CameraOn("Cam0"), CameraOn("Cam1"));
    }
    // With one camera the cut is refused, not left on a dead screen.
    cutscene->cutsceneCameras.resize(1);
    // The list now holds Cam0 alone while Cam1 is the one showing, so a refused cut must leave
    // Cam1 on.
    cutscene->SwitchCamera();
    EXPECT_TRUE(CameraOn("Cam1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the cutscene Scene needs two cameras to switch between"));
}

TEST_F(CutscenePlayerTest, WithoutACameraNothingIsSwappedButTheBlackIsStillCleared) {
    CutsceneManager* cutscene = Start({{"cutsceneCameras", json::array()}});
    EXPECT_TRUE(PlayerCameraOn());
    EXPECT_FLOAT_EQ(BlackAlpha(), 0) << "no black-out at the start";
    cutscene->ScreenFadeIn(1);
    // Half of a 1 s fade in from a clear screen would read 0.5, so a reading of 0 shows that no
    // fade ran.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(BlackAlpha(), 0) << "fades are asked for but never run";
    cutscene->StopCutscene();
    EXPECT_TRUE(PlayerCameraOn());
    EXPECT_FLOAT_EQ(BlackAlpha(), 0);
}

// The trigger step is called directly with a chosen collider, so nobody has to move and physics
// does not decide the outcome.
TEST_F(CutscenePlayerTest, TheVolumeStartsItOnceAndOnlyForThePlayer) {
    LoadCutsceneLevel(Objects());
    PastLevelStart();
    GameObject* crate = Create("Crate");
    crate->SetLayer(13);
    auto* box = crate->AddComponent<engine::BoxCollider>();
    Starter()->OnTriggerEnter(box);
    EXPECT_FALSE(GameObject::Find("/Scene")->activeSelf()) << "a bot walks through";
    EXPECT_FALSE(log.Contains("Can't find level control!"));

    Starter()->OnTriggerEnter(LevelControl::player->GetComponent<engine::Collider>());
    ASSERT_TRUE(GameObject::Find("/Scene")->activeSelf());
    // Switching off its own collider is what keeps the volume from firing twice. The starter can
    // still be reached by message, as below.
    EXPECT_FALSE(Starter()->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(Manager()->cutsceneStarter.get(), Object("Starter"));

    // The boss's message starts it again and leaves the volume alone.
    Starter()->GetComponent<engine::Collider>()->SetEnabled(true);
    // The collider was switched back on by hand first; had the message gone through the trigger
    // step, it would be off again.
    Object("Starter")->SendMessage(korvane::kStartCutsceneActions);
    EXPECT_TRUE(Starter()->GetComponent<engine::Collider>()->enabled());
}

// Two broken set-ups share one level. The first must stop at the missing cutscene without touching
// the scene, which the second then plays.
TEST_F(CutscenePlayerTest, BrokenStartersAreLoggedAndDoNoHarm) {
    LoadCutsceneLevel(Objects());
    PastLevelStart();
    CutsceneStartTrigger* starter = Starter();
    starter->cutscene = nullptr;
    starter->StartCutsceneActions();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the cutscene starter Starter has no cutscene"));

    // No level controller on "_global": logged, enemies left alone, the cutscene still plays.
    starter->cutscene = GameObject::Find("/Scene");
    starter->destroyEnemies = true;
    engine::Destroy(Object("_global")->GetComponent<LevelControl>());
    // The frame carries out the destruction, so the starter finds no LevelControl when it runs.
    Frames(1);
    starter->StartCutsceneActions();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find level control!"));
    EXPECT_NE(Manager(), nullptr);
    EXPECT_TRUE(CameraOn("Cam0"));
}

// enableForCutscene acts when the starter runs, the other effects when the manager stops. No frame
// passes between the two calls or before the checks, so none of the effects may wait for one.
TEST_F(CutscenePlayerTest, AfterEffectsMoveThePlayerSwitchObjectsAndPostANote) {
    WriteLevelTexts({"AFTERNOTE", "Find the keys"});
    json extra = Objects({}, {{"playerNewPosition", {{"ref", "marker"}}},
                              {"enableAfterCutscene", {{{"ref", "on"}}}},
                              {"disableAfterCutscene", {{{"ref", "off"}}}},
                              {"enableForCutscene", {{{"ref", "during"}}}},
                              {"noteCode", "AFTERNOTE"}});
    // These four objects come after the starter that refers to them, so references by id must not
    // depend on the order of the list.
    extra.push_back({{"name", "Marker"}, {"id", "marker"}, {"position", {5, 0, 5}}, {"rotation", {0, 90, 0}}});
    extra.push_back({{"name", "On"}, {"id", "on"}, {"active", false}});
    extra.push_back({{"name", "Off"}, {"id", "off"}});
    extra.push_back({{"name", "During"}, {"id", "during"}, {"active", false}});
    LoadCutsceneLevel(extra);
    PastLevelStart();
    Starter()->StartCutsceneActions();
    EXPECT_TRUE(GameObject::Find("/During")->activeSelf());
    Manager()->StopCutscene();
    EXPECT_TRUE(GameObject::Find("/On")->activeSelf());
    EXPECT_FALSE(GameObject::Find("/Off")->activeSelf());
    const engine::Vector3 at = PlayerBody()->position();
    EXPECT_NEAR(at.x, 5, 1e-4f);
    EXPECT_NEAR(at.z, 5, 1e-4f);
    // The marker's turn, then a quarter turn about its X axis: the player looks down along -y.
    EXPECT_NEAR(PlayerBody()->forward().y, -1, 1e-4f);
    EXPECT_EQ(PhoneList(), std::vector<std::string>{"sms AFTERNOTE: Find the keys"});
}

// The stop stores the dry start and sets the next level at once, while the load itself follows
// within 1.1 s, so the checks stand on either side of the wait.
TEST_F(CutscenePlayerTest, ALevelEndStoresAFreshStartAndLoadsTheNextLevel) {
    CutsceneManager* cutscene = Start({}, {{"isLevelEnd", true}, {"nextLevel", 4}});
    cutscene->StopCutscene();
    // The default of 0 makes a key that was never written fail the check.
    EXPECT_EQ(engine::Prefs::GetInt(korvane::SceneParams::kDryStartKey, 0), 1);
    EXPECT_EQ(Gui()->nextLevel, 4);
    Seconds(1.1f);
    ASSERT_FALSE(engine::SceneManager::loadsMade().empty());
    EXPECT_EQ(engine::SceneManager::loadsMade().back().buildIndex, 4);
}

// ---- effects ----

class CutsceneEffectsTest : public kvtest::CutsceneTest {
protected:
    // One muzzle and one blood spot, so 0 is the single valid index for either effect. The
    // muzzle's renderer and light sit on the same child, which lets a test read both from Flash.
    korvane::CutsceneEffects* Build() {
        json flash = {
            {"name", "Flash"},
            {"components", {{{"type", "MeshRenderer"}, {"id", "mesh"}}, {{"type", "Light"}, {"id", "light"}}}}};
        json effects = {
            {"type", "CutsceneEffects"},
            {"fields",
             {{"actorMuzzles", {{{"muzzleRenderer", {{"ref", "mesh"}}}, {"muzzleLight", {{"ref", "light"}}}}}},
              {"bloodPositions", {{{"ref", "spot"}}}}}}};
        json objects = json::array({{{"name", "Actors"}, {"components", {effects}}, {"children", {flash}}},
                                    {{"name", "Spot"}, {"id", "spot"}, {"position", {1, 2, 3}}}});
        LoadCutsceneLevel(objects);
        return Object("Actors")->GetComponent<korvane::CutsceneEffects>();
    }
};

TEST_F(CutsceneEffectsTest, AMuzzleFlashesForAMomentAndANewShotRestartsIt) {
    auto* effects = Build();
    auto* mesh = Object("Flash")->GetComponent<engine::MeshRenderer>();
    auto* light = Object("Flash")->GetComponent<engine::Light>();
    // Both are switched off first, so finding them on shows that the shot did it.
    mesh->SetEnabled(false);
    light->SetEnabled(false);
    // This shot goes by message with the muzzle index as its argument, the next by direct call;
    // both must share one timer.
    Object("Actors")->SendMessage(korvane::cutscene_messages::kTurnLightOn, 0);
    EXPECT_TRUE(mesh->enabled());
    EXPECT_TRUE(light->enabled());
    Seconds(0.03f);
    // Shots fall at 0 s and 0.03 s. At 0.06 s the flash is still on; at 0.10 s, 0.07 s after the
    // second shot, it is out.
    effects->TurnLightOn(0);  // a second shot before the first flash is out
    Seconds(0.03f);
    EXPECT_TRUE(mesh->enabled()) << "the first shot's end was cancelled";
    Seconds(0.04f);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(CutsceneEffectsTest, BloodBurstsAtItsSpotForASecondAndBadIndicesAreRefused) {
    auto* effects = Build();
    Frames(1);
    effects->GenerateBlood(0);
    Frames(1);
    // The burst is a copy of a template, found by the (Clone) suffix that copies get.
    GameObject* blood = GameObject::Find("BloodOrigin(Clone)");
    ASSERT_NE(blood, nullptr) << log.Dump();
    EXPECT_EQ(blood->transform()->position(), engine::Vector3(1, 2, 3));
    Seconds(1.05f);
    EXPECT_EQ(GameObject::Find("BloodOrigin(Clone)"), nullptr);

    // With one entry in each list, 3 lies past the end and -1 before the start. Both must be
    // logged with the index instead of reading outside the list.
    effects->GenerateBlood(3);
    effects->TurnLightOn(-1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cutscene Actors has no blood spot 3"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cutscene Actors has no muzzle -1"));
}

// Closing has no clip of its own: a second animation state, BigDoorSlowClose, shares the
// BigDoorOpen clip and runs it at speed -1.
TEST_F(CutsceneEffectsTest, TheHospitalGatesCloseByPlayingTheirOpeningBackwards) {
    json gates = {{"name", "Gates"},
                  {"components",
                   {{{"type", "Animation"},
                     {"id", "gates"},
                     {"fields", {{"clips", {{{"name", "BigDoorOpen"}, {"length", 2}}}}}}}}}};
    json addon = {{"name", "Hospital"},
                  {"components",
                   {{{"type", "Hosp_03CutsceneAddon"},
                     {"fields", {{"gatesAnimation", {{"ref", "gates"}}}, {"pistol", {{"ref", "pistol"}}}}}}}}};
    json pistol = {{"name", "Pistol"}, {"id", "pistol"}, {"active", false}};
    LoadCutsceneLevel(json::array({gates, addon, pistol}));
    GameObject* hospital = Object("Hospital");
    hospital->SendMessage(korvane::cutscene_messages::kShowPistol);
    EXPECT_TRUE(GameObject::Find("/Pistol")->activeSelf());
    hospital->SendMessage(korvane::kOpenDoors);
    auto* ani = Object("Gates")->GetComponent<engine::Animation>();
    // The opening takes 2 s, so it is over by now and the closing starts from open gates.
    Seconds(2.5f);
    hospital->SendMessage(korvane::cutscene_messages::kCloseDoors);
    const engine::AnimationState* closing = ani->GetState(engine::Name("BigDoorSlowClose"));
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->clip(), ani->GetClip(engine::Name("BigDoorOpen")));
    EXPECT_FLOAT_EQ(closing->speed(), -1);
    // Half a second back from the end of the 2 s clip is 2 - 0.5 = 1.5.
    Seconds(0.5f);
    EXPECT_TRUE(ani->IsPlaying(engine::Name("BigDoorSlowClose")));
    EXPECT_NEAR(closing->time(), 1.5f, 0.05f) << "it runs from the end backwards";
}

}  // namespace
