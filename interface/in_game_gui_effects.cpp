/*
 * Drives the blood and heal overlays, the damage direction ring and the black screen by changing
 * image alpha over time. The Show and ScreenFade methods set the start state and raise a flag; the
 * matching update methods do one step per call and lower the flag when the effect has ended.
 * Overlay and blackout steps scale with game time, while the ring and the fades read their own
 * timers.
 */
#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "interface/in_game_gui.h"

namespace korvane {

using engine::Vector3;

namespace {
constexpr float kOverlayAlpha = 0.5f;
constexpr float kOverlayFadeRate = 0.5f;  // alpha per second of game time
constexpr float kBloodGoneBelow = 0.1f;
constexpr float kHealGoneBelow = 0.01f;
constexpr float kBlackoutRate = 0.2f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kTinyLength = 1e-15f;

// Degrees between two flat directions; 0 when either is (nearly) zero.
float FlatAngle(const Vector3& a, const Vector3& b, bool& degenerate) {
    const float len = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    degenerate = len < kTinyLength;
    if (degenerate) return 0;
    // Rounding can push the cosine just past 1 or -1, where acos gives NaN, hence the clamp.
    return std::acos(std::clamp(glm::dot(a, b) / len, -1.0f, 1.0f)) * kRadToDeg;
}

}  // namespace

bool InGameGUI::FadeOverlay(engine::Graphic* overlay, float goneBelow) {
    // Starting at 0.5, blood (limit 0.1) lasts about 0.8 s and healing (limit 0.01) about 0.98 s.
    const float a = Alpha(overlay) - kOverlayFadeRate * engine::Time::deltaTime();
    if (a < goneBelow) {
        SetAlpha(overlay, 0);
        return false;
    }
    SetAlpha(overlay, a);
    return true;
}

void InGameGUI::ShowScreenBlood() {
    SetAlpha(screenBloodGui.get(), kOverlayAlpha);
    screenBloodIsUpdating = true;
}

void InGameGUI::UpdateScreenBlood() { screenBloodIsUpdating = FadeOverlay(screenBloodGui.get(), kBloodGoneBelow); }

void InGameGUI::ShowScreenHeal() {
    SetAlpha(screenHealGui.get(), kOverlayAlpha);
    screenHealIsUpdating = true;
}

void InGameGUI::UpdateScreenHeal() { screenHealIsUpdating = FadeOverlay(screenHealGui.get(), kHealGoneBelow); }

void InGameGUI::ShowDamageRing(const Vector3& sourcePos) {
    damageSourcePosition = sourcePos;
    SetAlpha(damageRing.get(), 1);
    updateDamageRing = true;
    damageRingTimer.Reset();
}

void InGameGUI::CalculateDamageRing() {
    const float t = damageRingTimer.Seconds();
    engine::Image* ring = damageRing.get();
    if (t >= damageRingShowTime) {
        updateDamageRing = false;
        SetAlpha(ring, 0);
        return;
    }
    SetAlpha(ring, 1 - std::clamp(t / damageRingShowTime, 0.0f, 1.0f));
    engine::Transform* camera = playerCameraTransform.get();
    if (!ring || !camera) return;
    const Vector3 c = camera->position();
    // Height is dropped, so a source above or below the camera still gets a horizontal direction.
    const Vector3 d(damageSourcePosition.x - c.x, 0, damageSourcePosition.z - c.z);
    const Vector3 fw = camera->forward();
    const Vector3 rt = camera->right();
    bool flat = false;
    const float angle = FlatAngle(d, Vector3(fw.x, 0, fw.z), flat);
    const float toRight = FlatAngle(d, Vector3(rt.x, 0, rt.z), flat);
    // The angle to forward has no sign; the angle to the right vector supplies it. A source
    // straight to the right gives 90 and 0, so z becomes -90; one straight to the left gives 90
    // and 180, so z becomes 90.
    const bool onRight = flat || toRight < 90;
    Vector3 euler = ring->transform()->eulerAngles();
    euler.z = onRight ? -angle : angle;
    ring->transform()->SetEulerAngles(euler);
}

void InGameGUI::BlackOutTheScreen() {
    // No upper bound: the image is simply opaque from alpha 1 on.
    engine::Image* black = blackScreenGui.get();
    SetAlpha(black, Alpha(black) + kBlackoutRate * engine::Time::deltaTime());
}

void InGameGUI::ScreenFadeIn(float time) {
    fadeTime = time;
    fadeTimer.Reset();
    // Starts from the present alpha, so a partly dark screen doesn't jump; ScreenFadeOut starts
    // from full black instead.
    from = Alpha(blackScreenGui.get());
    to = 1;
    updateFading = true;
}

void InGameGUI::ScreenFadeOut(float time) {
    fadeTime = time;
    fadeTimer.Reset();
    from = 1;
    to = 0;
    updateFading = true;
}

void InGameGUI::FadingScreen() {
    const float t = fadeTimer.Seconds();
    engine::Image* black = blackScreenGui.get();
    // A fadeTime of 0 fails this test at once, so the division isn't reached and alpha goes
    // straight to its end value.
    if (t < fadeTime) {
        SetAlpha(black, from + (to - from) * std::clamp(t / fadeTime, 0.0f, 1.0f));
        return;
    }
    SetAlpha(black, to);
    updateFading = false;
}

}  // namespace korvane
