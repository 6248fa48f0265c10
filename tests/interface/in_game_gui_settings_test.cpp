// The interface's settings switches on a level with the player: the split
// view, the automatic trigger, the first-person camera and the inverted look.
#include <optional>

#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "support/player_fixture.h"

namespace {

using namespace engine;
using korvane::InGameGUI;

// Flips the interface's settings switches and checks both sides of the result: the value written
// to Prefs and the live state of the player's motion, state machine or cameras. The player tests
// share a level built in SetUp and call the switches on it directly. Split view is decided while
// the interface is being created, so its tests use a bare engine fixture and create the level only
// after the stored value is in place.
class InGameSettingsTest : public kvtest::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        BuildLevel();
        Frames(1);
    }
};

TEST_F(InGameSettingsTest, TriggerOnKeepsTheFirstPersonCameraAndOtherwiseGoesFar) {
    for (bool firstPerson : {true, false}) {
        // Both rounds start from the close camera with the trigger off. A camera still locked
        // after the first round was therefore left alone, and an unlocked one after the second was
        // moved by the switch.
        psm->CloseCameraMode();
        psm->TriggerMode(false);
        motion->fpsMode = firstPerson;
        gui->TurnTriggerMode(true);
        // The default of -1 matches neither stored value, so a missing key can't pass for 0 or 1.
        EXPECT_EQ(Prefs::GetInt("triggermode", -1), 1);
        EXPECT_TRUE(psm->triggerIsOn);
        EXPECT_EQ(psm->cameraIsLocked, firstPerson) << (firstPerson ? "first person" : "third person");
        EXPECT_EQ(motion->fpsMode, firstPerson);
    }
    gui->TurnTriggerMode(false);
    EXPECT_EQ(Prefs::GetInt("triggermode", -1), 0);
    EXPECT_FALSE(psm->triggerIsOn);
    EXPECT_TRUE(psm->cameraIsLocked) << "the close camera";
}

TEST_F(InGameSettingsTest, FirstPersonTwiceReturnsToTheFarCameraUnlessTheTriggerIsStoredOff) {
    // An absent key counts as the trigger being on, like a stored 1; only a stored 0 keeps the
    // close camera.
    for (std::optional<int> trigger : {std::optional<int>{}, std::optional<int>{1}, std::optional<int>{0}}) {
        if (trigger) Prefs::SetInt("triggermode", *trigger);
        else Prefs::DeleteKey("triggermode");
        psm->TriggerMode(trigger.value_or(1) == 1);
        // The switch takes no argument and flips the mode, so the two calls leave it off again for
        // the next round.
        gui->TurnFPSMode();
        EXPECT_EQ(Prefs::GetInt("fpsmode", -1), 1);
        EXPECT_TRUE(gui->inFPSMode);
        EXPECT_TRUE(motion->fpsMode);
        gui->TurnFPSMode();
        EXPECT_EQ(Prefs::GetInt("fpsmode", -1), 0);
        EXPECT_FALSE(gui->inFPSMode);
        EXPECT_FALSE(motion->fpsMode);
        const bool restored = trigger.value_or(1) == 1;
        EXPECT_EQ(psm->cameraIsLocked, !restored) << "triggermode " << trigger.value_or(-1);
        EXPECT_EQ(psm->triggerIsOn, restored) << "triggermode " << trigger.value_or(-1);
    }
}

TEST_F(InGameSettingsTest, InvertedLookFlipsTheVerticalAxis) {
    gui->TurnYInverse(true);
    // The live value is a sign while the stored one is a flag: -1 goes with a stored 1, and 1 with
    // a stored 0.
    EXPECT_EQ(motion->inverse, -1);
    EXPECT_EQ(Prefs::GetInt("invmode", -1), 1);
    gui->TurnYInverse(false);
    EXPECT_EQ(motion->inverse, 1);
    EXPECT_EQ(Prefs::GetInt("invmode", -1), 0);
}

TEST_F(InGameSettingsTest, WithoutAPlayerTheSwitchesOnlyStore) {
    // Both statics are cleared after the level is built, so the interface exists but finds no
    // player to act on.
    korvane::LevelControl::player = nullptr;
    korvane::LevelControl::playerStateMachine = nullptr;
    gui->TurnTriggerMode(false);
    gui->TurnYInverse(true);
    gui->TurnFPSMode();
    EXPECT_EQ(Prefs::GetInt("triggermode", -1), 0);
    EXPECT_EQ(Prefs::GetInt("invmode", -1), 1);
    EXPECT_EQ(Prefs::GetInt("fpsmode", -1), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TurnTriggerMode: no player state machine")) << log.Dump();
}

class SplitViewTest : public kvtest::EngineTest {
protected:
    // A level's creation: the player camera with its right eye, then the interface.
    InGameGUI* CreateLevel(bool designerVrMode) {
        GameObject* cam = Create("PlayerCamera");
        camera = cam->AddComponent<Camera>();
        rightEye = Create("PlayerCameraRigth", cam->transform());
        rightEye->SetActive(false);
        GameObject* global = Create("_global");
        // The object stays inactive while the component is added, so that vrMode is set before the
        // interface wakes and reads it.
        global->SetActive(false);
        auto* gui = global->AddComponent<InGameGUI>();
        gui->vrMode = designerVrMode;
        global->SetActive(true);
        return gui;
    }
    Camera* camera = nullptr;
    GameObject* rightEye = nullptr;
};

TEST_F(SplitViewTest, StoredOrDesignerSetSplitViewStartsTheLevelSplit) {
    struct Case {
        std::optional<int> stored;
        bool vrMode;
        bool split;
    };
    // Either source is enough: a stored 0 does not override the designer's vrMode.
    for (const Case& c : {Case{std::nullopt, false, false},
                          {0, false, false},
                          {1, false, true},
                          {0, true, true},
                          {std::nullopt, true, true}}) {
        Engine::Get().Reset();
        if (c.stored) Prefs::SetInt("vr", *c.stored);
        InGameGUI* gui = CreateLevel(c.vrMode);
        EXPECT_EQ(InGameGUI::vr, c.split) << "stored " << c.stored.value_or(-1) << ", vrMode " << c.vrMode;
        EXPECT_EQ(rightEye->activeSelf(), c.split);
        EXPECT_EQ(gui->rightCameraTransform.TryGet(), c.split ? rightEye->transform() : nullptr);
        // When split, the player camera keeps the left half of the screen at full height, leaving
        // the other half to the right eye.
        EXPECT_EQ(camera->rect(), c.split ? (Rect{0, 0, 0.5f, 1}) : (Rect{0, 0, 1, 1}));
    }
}

TEST_F(SplitViewTest, TurnVRStoresTheOtherViewAndReloadsTheLevel) {
    InGameGUI* gui = CreateLevel(false);
    ASSERT_FALSE(InGameGUI::vr);
    gui->TurnVR();
    EXPECT_EQ(Prefs::GetInt("vr", -1), 1);
    ASSERT_TRUE(SceneManager::pendingLoad());
    // The view is not changed in place: the switch stores the value and asks for the active scene
    // again.
    EXPECT_EQ(SceneManager::pendingLoad()->buildIndex, SceneManager::GetActiveSceneBuildIndex());

    // The reloaded level starts split; switching again stores the whole view.
    Engine::Get().Reset();
    Prefs::SetInt("vr", 1);
    gui = CreateLevel(false);
    ASSERT_TRUE(InGameGUI::vr);
    gui->TurnVR();
    EXPECT_EQ(Prefs::GetInt("vr", -1), 0);
}

}  // namespace
