/*
 * Runs a loading screen as a small state machine: Update calls whatever currentAction holds, which
 * is Wait, FadeOut or FadeIn. Awake picks the picture, Start sets the text and begins the
 * fade-out, and a request for a load or restart begins a fade-in. Both fades derive currentA from
 * fadeTimer and fadeTime, and ApplyAlpha writes it to the backdrop, picture and text.
 */
#include "interface/splash_screen_menu.h"

#include <string>

#include <fmt/format.h>

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"
#include "interface/get_translate.h"
#include "interface/in_game_gui.h"

namespace korvane {

namespace {
constexpr int kLevelStartFade = 2;
constexpr int kBeforeLoadFade = 1;
constexpr const char* kLoadingCode = "LOADSCREEN";

void SetAlpha(engine::Graphic* g, float alpha) {
    if (!g) return;
    engine::Color c = g->color();
    c.a = alpha;
    g->SetColor(c);
}
}  // namespace

KV_REGISTER(SplashScreenMenu) {
    t.Field("blackImg", &SplashScreenMenu::blackImg)
        .Field("picture", &SplashScreenMenu::picture)
        .Field("text", &SplashScreenMenu::text)
        .Field("levelSplashes", &SplashScreenMenu::levelSplashes);
    KV_STATE(SplashScreenMenu, Wait);
    KV_STATE(SplashScreenMenu, FadeOut);
    KV_STATE(SplashScreenMenu, FadeIn);
}

void SplashScreenMenu::Awake() {
    currentAction.Set(this, &SplashScreenMenu::Wait);
    black = transform()->Find("Black");
    KV_WARN_IF(!black, "{} has no child Black: the loading screen shows nothing", name());
    fadeTimer = Timer();
    // StartPicture is virtual, so a derived screen's choice is already used here, before Start
    // begins the fade.
    ShowPicture(StartPicture());
}

int SplashScreenMenu::StartPicture() { return engine::SceneManager::GetActiveSceneBuildIndex(); }

void SplashScreenMenu::Start() {
    if (engine::Text* t = text.TryGet()) t->SetText(LoadingText());
    TurnSplashOn();
}

void SplashScreenMenu::Update() { currentAction(); }

std::string SplashScreenMenu::LoadingText() { return GetTranslate::ByCode(kLoadingCode); }

void SplashScreenMenu::ShowPicture(int index) {
    engine::Image* image = picture.TryGet();
    if (!image) return;
    // An index outside the list clears the sprite instead of keeping the old one: with 3 entries,
    // 0 to 2 are shown, while 3 or -1 give none.
    const bool known = index >= 0 && index < static_cast<int>(levelSplashes.size());
    KV_WARN_IF(!known, "{} has no loading picture {}: none shown", name(), index);
    image->SetSprite(known ? levelSplashes[index] : nullptr);
}

void SplashScreenMenu::ApplyAlpha() {
    SetAlpha(blackImg.TryGet(), currentA);
    SetAlpha(picture.TryGet(), currentA);
    SetAlpha(text.TryGet(), currentA);
}

void SplashScreenMenu::TurnSplashOn() {
    LevelControl::allowPause = false;
    fadeTime = kLevelStartFade;
    if (engine::Transform* b = black.TryGet()) b->gameObject()->SetActive(true);
    fadeTimer.Reset();
    currentAction.Set(this, &SplashScreenMenu::FadeOut);
    currentA = 1;
}

// Alpha falls linearly: 0.5 s into the 2 s fade it is 1 - 0.5 / 2 = 0.75. At the end the Black
// child goes inactive and pausing, blocked by TurnSplashOn, is allowed again.
void SplashScreenMenu::FadeOut() {
    const float t = fadeTimer.Seconds();
    if (t < static_cast<float>(fadeTime)) {
        currentA = 1 - t / static_cast<float>(fadeTime);
        ApplyAlpha();
        return;
    }
    if (engine::Transform* b = black.TryGet()) b->gameObject()->SetActive(false);
    LevelControl::allowPause = true;
    currentAction.Set(this, &SplashScreenMenu::Wait);
}

// Both callers set fadeTime first, since FadeIn divides by it; the timer restarts so that time
// spent in an earlier state does not count.
void SplashScreenMenu::BeginFadeIn() {
    fadeTimer.Reset();
    currentAction.Set(this, &SplashScreenMenu::FadeIn);
    currentA = 0;
}

// The menu's loads leave pausing and the pause menu alone.
void SplashScreenMenu::ShowNextLevelSplash(int next) {
    fadeTime = kBeforeLoadFade;
    if (engine::Transform* b = black.TryGet()) b->gameObject()->SetActive(true);
    ShowPicture(next);
    BeginFadeIn();
}

// Only the level's interface restarts; it closes its pause menu first.
void SplashScreenMenu::ShowRestartSplash() {
    fadeTime = kBeforeLoadFade;
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->CloseMenu();
    if (engine::Transform* b = black.TryGet()) b->gameObject()->SetActive(true);
    LevelControl::allowPause = false;
    // A restart enters the same scene, so the picture already set is kept and ShowPicture is not
    // called.
    BeginFadeIn();
}

// Alpha rises linearly: 0.25 s into the 1 s fade it is 0.25. Black is left active at the end, so
// the screen stays up while the caller loads.
void SplashScreenMenu::FadeIn() {
    const float t = fadeTimer.Seconds();
    if (t < static_cast<float>(fadeTime)) {
        currentA = t / static_cast<float>(fadeTime);
        ApplyAlpha();
        return;
    }
    EndFadeIn();
}

void SplashScreenMenu::EndFadeIn() { currentAction.Set(this, &SplashScreenMenu::Wait); }

}  // namespace korvane
