/*
 * Finds the shared black image by its scene path and runs timed fades on its opacity. Begin stores
 * the two ends and the length and restarts the timer, and Step, called once a frame by the owner
 * while updateFading is set, writes the opacity and clears the flag at the end.
 */
#include "levels/black_screen.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/game_object.h"

namespace korvane {

namespace {
constexpr const char* kBlackScreenPath = "/_global/GuiCanvas/Blackout";
constexpr float kDefaultFade = 1;
}  // namespace

engine::Image* BlackScreen::Find() {
    engine::GameObject* go = engine::GameObject::Find(kBlackScreenPath);
    engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
    KV_WARN_IF(!image, "the scene has no black screen {}: cutscenes cut without fades", kBlackScreenPath);
    return image;
}

float BlackScreen::Alpha(const engine::Image* image) { return image ? image->color().a : 0.0f; }

void BlackScreen::SetAlpha(engine::Image* image, float alpha) {
    if (!image) return;
    engine::Color c = image->color();
    c.a = alpha;
    image->SetColor(c);
}

void BlackScreenFade::Begin(float time, float start, float end) {
    // A zero length is replaced here, so 0 gives 1 s and Step never divides by it.
    fadeTime = time == 0 ? kDefaultFade : time;
    fadeTimer.Reset();
    from = start;
    to = end;
    updateFading = true;
}

// With no image the start counts as 0, and the fade still runs its time and ends.
void BlackScreenFade::FadeIn(const engine::Image* image, float time) { Begin(time, BlackScreen::Alpha(image), 1); }

void BlackScreenFade::FadeOut(float time) { Begin(time, 1, 0); }

// The last frame lands on the target, as the interface's own fades do, so a
// finished fade never leaves a faint veil over the picture.
void BlackScreenFade::Step(engine::Image* image) {
    const float t = fadeTimer.Seconds();
    if (t < fadeTime) {
        // From 0.2 to 1 over 2 s, at 0.5 s: 0.2 + 0.8 * 0.25 = 0.4.
        BlackScreen::SetAlpha(image, from + (to - from) * std::clamp(t / fadeTime, 0.0f, 1.0f));
        return;
    }
    BlackScreen::SetAlpha(image, to);
    updateFading = false;
}

}  // namespace korvane
