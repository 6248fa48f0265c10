/*
 * Runs the slides as one small state machine: currentAction holds the state and Update calls it. A
 * slide enters through BeginSlide, waits in its Await state, is put up by Reveal and is taken down
 * by EndSlideAfter, which goes back to Wait. The slides share currentAction and updateTimer, so
 * there is one current slide at a time and starting another replaces the state.
 */
#include "levels/tutorial_script.h"

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/video/full_screen_movie.h"
#include "interface/in_game_gui.h"
#include "levels/black_screen.h"

namespace korvane {

namespace {
void SetInterfaceShown(bool shown) {
    if (engine::Transform* holder = LevelControl::guiHolder.TryGet()) holder->gameObject()->SetActive(shown);
}
}  // namespace

KV_REGISTER(TutorialScript) {
    t.Field("aimwalkSlide", &TutorialScript::aimwalkSlide)
        .Field("pistolSlide", &TutorialScript::pistolSlide)
        .Field("weaponSelectSlide", &TutorialScript::weaponSelectSlide)
        .Field("healthSlide", &TutorialScript::healthSlide);
    // Lists the methods that currentAction gets set to. The Reveal methods are called directly and
    // are not states.
    KV_STATE(TutorialScript, Wait);
    KV_STATE(TutorialScript, AwaitFirstSlide);
    KV_STATE(TutorialScript, WalkSlideUpdate);
    KV_STATE(TutorialScript, AwaitSecondSlide);
    KV_STATE(TutorialScript, PistolSlideUpdate);
    KV_STATE(TutorialScript, AwaitThirdSlide);
    KV_STATE(TutorialScript, HealthSlideUpdate);
    KV_STATE(TutorialScript, AwaitFourthSlide);
    KV_STATE(TutorialScript, WeaponSlideUpdate);
}

void TutorialScript::Start() {
    currentAction.Set(this, &TutorialScript::Wait);
    updateTimer = Timer();
    blackScreen = BlackScreen::Find();
}

void TutorialScript::Update() {
    // Nothing is called before the first BeginSlide. The flag then stays set, and idle frames run
    // the empty Wait.
    if (updateSlide) currentAction();
}

void TutorialScript::BeginSlide(void (TutorialScript::*waiting)()) {
    // Pausing stays refused from here until EndSlideAfter allows it again, so a state that never
    // reaches that call would leave the game without pause.
    LevelControl::allowPause = false;
    updateSlide = true;
    updateTimer.Reset();
    currentAction.Set(this, waiting);
}

void TutorialScript::AwaitReveal(void (TutorialScript::*reveal)()) {
    // The reveal has to move currentAction on, as Reveal does; otherwise it would run again on the
    // next frame.
    if (updateTimer.Seconds() > kRevealDelay) (this->*reveal)();
}

void TutorialScript::Reveal(engine::GameObject* panel, void (TutorialScript::*showing)()) {
    if (panel) {
        InGameGUI* gui = LevelControl::gameGui.TryGet();
        KV_WARN_IF(!gui, "no interface to translate the slide {}", panel->name());
        // Each text holds its code until now; an untranslated code keeps what the look-up gives back.
        for (engine::Text* text : panel->GetComponentsInChildren<engine::Text>(true))
            if (gui) text->SetText(gui->GetMenuTranslatedString(text->text()));
        // Activated after the texts are set, so the panel does not come up with its raw codes.
        panel->SetActive(true);
    } else {
        engine::Log::Warning("the tutorial has no panel for this slide");
    }
    // Restarted even when the panel is missing, so the show time counts from the reveal and the
    // slide still runs out and gives pausing back.
    updateTimer.Reset();
    currentAction.Set(this, showing);
}

// Polled every frame by the showing states. Until the time is exceeded it changes nothing; the
// call that ends the slide also sets Wait, so true comes back once per slide.
bool TutorialScript::EndSlideAfter(float showTime, engine::GameObject* panel) {
    if (!(updateTimer.Seconds() > showTime)) return false;
    LevelControl::allowPause = true;
    if (panel) panel->SetActive(false);
    currentAction.Set(this, &TutorialScript::Wait);
    return true;
}

void TutorialScript::StartFirstSlide() {
    engine::FullScreenMovie::Play(kOpeningMovie, engine::Colors::black, engine::MovieControlMode::Hidden,
                                  engine::MovieScalingMode::AspectFit);
    // Begun after the Play call, so the reveal delay counts from that call's return.
    BeginSlide(&TutorialScript::AwaitFirstSlide);
}
void TutorialScript::AwaitFirstSlide() { AwaitReveal(&TutorialScript::RevealAimTutorial); }
void TutorialScript::RevealAimTutorial() {
    // This slide hides the interface while it is up; WalkSlideUpdate brings it back when the slide
    // ends.
    SetInterfaceShown(false);
    Reveal(aimwalkSlide.TryGet(), &TutorialScript::WalkSlideUpdate);
}
void TutorialScript::WalkSlideUpdate() {
    if (EndSlideAfter(kWalkSlideTime, aimwalkSlide.TryGet())) SetInterfaceShown(true);
}

// The panel comes up just over 1 s after this call and goes 6 s later, so pausing is refused for
// about 7 s in all.
void TutorialScript::StartPistolSlide() { BeginSlide(&TutorialScript::AwaitSecondSlide); }
void TutorialScript::AwaitSecondSlide() { AwaitReveal(&TutorialScript::RevealPistolTutorial); }
void TutorialScript::RevealPistolTutorial() { Reveal(pistolSlide.TryGet(), &TutorialScript::PistolSlideUpdate); }
void TutorialScript::PistolSlideUpdate() {
    if (EndSlideAfter(kPistolSlideTime, pistolSlide.TryGet())) SetInterfaceShown(true);
}

void TutorialScript::StartHealthSlide() { BeginSlide(&TutorialScript::AwaitThirdSlide); }
void TutorialScript::AwaitThirdSlide() { AwaitReveal(&TutorialScript::RevealHealthTutorial); }
void TutorialScript::RevealHealthTutorial() { Reveal(healthSlide.TryGet(), &TutorialScript::HealthSlideUpdate); }
// The result is dropped because this slide did not hide the interface and has nothing to restore.
void TutorialScript::HealthSlideUpdate() { EndSlideAfter(kHealthSlideTime, healthSlide.TryGet()); }

void TutorialScript::StartChangeWeaponSlide() { BeginSlide(&TutorialScript::AwaitFourthSlide); }
void TutorialScript::AwaitFourthSlide() { AwaitReveal(&TutorialScript::RevealWeaponTutorial); }
void TutorialScript::RevealWeaponTutorial() { Reveal(weaponSelectSlide.TryGet(), &TutorialScript::WeaponSlideUpdate); }
void TutorialScript::WeaponSlideUpdate() { EndSlideAfter(kWeaponSlideTime, weaponSelectSlide.TryGet()); }

}  // namespace korvane
