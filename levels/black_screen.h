#pragma once
// The full-screen black image "GuiCanvas/Blackout" under "_global", which the
// interface and each cutscene player fade with a fade state of their own.
// Only its opacity is ever changed: the colour stays as the scene made it.
#include "core/timer.h"
#include "engine/ui/graphic.h"

namespace korvane {

struct BlackScreen {
    // None, with a warning, when the scene has no such image.
    static engine::Image* Find();
    static float Alpha(const engine::Image* image);
    static void SetAlpha(engine::Image* image, float alpha);
};

// One player's fade of the black screen: opacity runs from `from` to `to`
// over `fadeTime` seconds of `fadeTimer`.
struct BlackScreenFade {
    Timer fadeTimer;
    bool updateFading = false;
    float from = 0, to = 0;
    float fadeTime = 2;

    // To black from the opacity of now; a time of 0 means a second.
    void FadeIn(const engine::Image* image, float time);
    // Always from full black, whatever the screen shows now.
    void FadeOut(float time);
    // One frame of the running fade; the last one lands on `to`.
    void Step(engine::Image* image);

private:
    void Begin(float time, float start, float end);
};

}  // namespace korvane
