#pragma once
// The first level's instruction slides: walking and aiming (after the opening
// movie), the pistol, the health pack and changing weapons. Each shows a
// second after its trigger fires, for a few seconds, while pausing is refused.
#include "core/timer.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/ui/graphic.h"

namespace korvane {

class TutorialScript : public engine::Component {
    KV_COMPONENT(TutorialScript, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<TutorialScript>;

    static constexpr const char* kOpeningMovie = "StartCutscene.mp4";
    static constexpr float kRevealDelay = 1;
    static constexpr float kWalkSlideTime = 4;
    static constexpr float kPistolSlideTime = 6;
    static constexpr float kHealthSlideTime = 4;
    static constexpr float kWeaponSlideTime = 4;

    bool updateSlide = false;
    Timer updateTimer;
    VoidFunction currentAction;
    engine::Ref<engine::Image> blackScreen;
    // Designer-set panels whose texts hold text codes.
    engine::Ref<engine::GameObject> aimwalkSlide, pistolSlide, weaponSelectSlide, healthSlide;

    virtual void Wait() {}
    void Start() override;
    void Update() override;

    virtual void StartFirstSlide();
    virtual void AwaitFirstSlide();
    virtual void RevealAimTutorial();
    virtual void WalkSlideUpdate();
    virtual void StartPistolSlide();
    virtual void AwaitSecondSlide();
    virtual void RevealPistolTutorial();
    virtual void PistolSlideUpdate();
    virtual void StartHealthSlide();
    virtual void AwaitThirdSlide();
    virtual void RevealHealthTutorial();
    virtual void HealthSlideUpdate();
    virtual void StartChangeWeaponSlide();
    virtual void AwaitFourthSlide();
    virtual void RevealWeaponTutorial();
    virtual void WeaponSlideUpdate();

private:
    void BeginSlide(void (TutorialScript::*waiting)());
    void AwaitReveal(void (TutorialScript::*reveal)());
    void Reveal(engine::GameObject* panel, void (TutorialScript::*showing)());
    // True when the slide's time is up and it has been taken down.
    bool EndSlideAfter(float showTime, engine::GameObject* panel);
};

}  // namespace korvane
