#pragma once
// The loading screen of the main menu: a black backdrop with the picture of
// the scene being entered and a loading text. It fades out over 2 s when its
// scene starts and fades in over 1 s before a load; the caller loads the
// scene `fadeTime` seconds after asking. The level's loading screen
// (SplashScreen) runs the same states.
#include <string>
#include <vector>

#include "core/timer.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/object.h"

namespace engine {
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace korvane {

class SplashScreenMenu : public engine::Component {
    KV_COMPONENT(SplashScreenMenu, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<SplashScreenMenu>;

    int fadeTime = 2;  // whole seconds of the running fade
    Timer fadeTimer;
    engine::Ref<engine::Transform> black;
    engine::Ref<engine::Image> blackImg;
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> text;
    VoidFunction currentAction;
    float currentA = 1;
    std::vector<engine::Sprite*> levelSplashes;  // loading picture per build index

    virtual void Wait() {}
    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void TurnSplashOn();
    virtual void FadeOut();
    virtual void ShowRestartSplash();
    virtual void ShowNextLevelSplash(int next);
    virtual void FadeIn();

protected:
    // The loading text of code "LOADSCREEN".
    virtual std::string LoadingText();
    // The picture shown when the scene starts: the scene's own.
    virtual int StartPicture();
    // The picture of build index `index`; none, logged, past the list.
    void ShowPicture(int index);
    void ApplyAlpha();
    void BeginFadeIn();
    // Pausing is allowed again once a fade ends.
    virtual void EndFadeIn();
};

}  // namespace korvane
