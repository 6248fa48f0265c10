#pragma once
// A story sequence around a video: the player acts (or just walks in), the
// screen fades to black, the sector's enemies go, the video plays, the player
// is put at a new spot and either plays on (objects switched on and off) or
// the next level or the main menu loads.
#include <string>
#include <vector>

#include "core/timer.h"
#include "engine/anim/animation_clip.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "levels/black_screen.h"
// The registration reads these names.
#include "levels/cutscene_messages.h"
#include "player/player_messages.h"

namespace korvane {

class LevelControl;
class MissionTrigger;

class VideoCutscene : public engine::Component {
    KV_COMPONENT(VideoCutscene, engine::Component)
public:
    using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

    static constexpr int kPlayerLayer = 8;
    static constexpr float kTriggerActionTime = 1;  // the action lock on the walk-in path
    static constexpr float kActionFade = 0.1f;
    static constexpr float kTurnTime = 0.3f;
    static constexpr float kVideoReveal = 1;  // the black clears over the video camera
    static constexpr float kBackToPlay = 2;   // the black clears over the player's view

    // Designer-set.
    engine::AnimationClip* actionAnimation = nullptr;
    std::string cutsceneName;
    int loadLevel = 0;  // build index loaded at the end; 0: none
    bool loadToMenu = false;
    bool playInstantly = false;
    bool isTrigger = false;
    engine::Ref<engine::GameObject> newPos;
    ObjectList toActivate, toDeactivate;
    engine::Ref<MissionTrigger> videoTrigger;
    float videoTime = 2;
    bool videoIsPlaying = false;
    bool destroyEnemies = true;

    // Runtime.
    engine::Ref<engine::Image> blackScreen;
    Timer videoTimer;
    BlackScreenFade fade;  // its own fade of the black screen
    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<LevelControl> levelControl;
    bool actionStarted = false;

    void Awake() override;
    virtual void StartAction(engine::Transform* owner);
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void PlayMovie();
    virtual void EndMovieAction();
    virtual void Deact();
    void Update() override;
    virtual void ScreenFadeIn(float time);
    virtual void ScreenFadeOut(float time);
    virtual void FadingScreen();
    virtual void FadeOutCompletely();
    virtual void PostCutsceneActions();

    void Start() override;
    void CheckVideoPlayback();
    void ScreenFadeInInstantly();
    void EndPlayingMovie();

private:
    bool ReturnsToPlay() const { return loadLevel == 0 || loadToMenu; }
    void PlacePlayer();
};

}  // namespace korvane
