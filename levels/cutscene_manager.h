#pragma once
// The player of one animated cutscene, on the cutscene object: its default
// clip moves the actors and cameras and calls the fades, camera cuts and the
// end through clip events. While it plays the screen is black-faded by the
// clip, the player's camera is swapped for the cutscene's, the level music is
// faded out and the skip button shows; the end gives everything back and
// tells the starter.
#include <vector>

#include "core/timer.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "levels/black_screen.h"
// The registration reads these names.
#include "levels/cutscene_messages.h"

namespace korvane {

class PlayerStateMachine;

class CutsceneManager : public engine::Component {
    KV_COMPONENT(CutsceneManager, engine::Component)
public:
    // Designer-set.
    bool playOnStart = false;
    bool hidePlayer = false;
    bool disableControls = false;
    bool allowSkip = true;
    bool destroyAtTheEnd = true;                               // false: deactivated at the end
    std::vector<engine::Ref<engine::Camera>> cutsceneCameras;  // 0 the main one, 1 the alternative
    engine::Ref<engine::GameObject> cutsceneStarter;           // usually set by the starter at run time
    bool disablePause = true;
    bool fakeCutsceneEnd = false;  // the end gives the player back and nothing else
    bool stopMusicDuringPlay = true;

    // Runtime.
    engine::Ref<engine::AudioSource> audioSrc;
    engine::Ref<engine::Animation> thisAnimation;
    engine::Ref<engine::Image> blackScreen;
    BlackScreenFade fade;  // its own fade of the black screen
    int lastCameraIndex = 0;
    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<PlayerStateMachine> playerStateMachine;

    static constexpr float kMusicFade = 2;

    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void PlayCutscene();
    virtual void HidePlayerGui();
    virtual void HidePlayer();
    virtual void DisableControls();
    virtual void ScreenFadeIn(float time);
    virtual void ScreenFadeOut(float time);
    virtual void TurnCamera(bool onOff);
    virtual void SwitchCamera();
    virtual void FadingScreen();
    virtual void FindPlayerAndCamera();
    virtual void StopCutscene();
    virtual void WarnCutsceneStarter();

private:
    engine::Camera* MainCamera() const;
    void EnablePlayerControl();
};

}  // namespace korvane
