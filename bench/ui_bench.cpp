// The widgets' hit test: a menu of 16 x 12 buttons, each with a background
// image and a caption, on a full-screen canvas under a second (pause) canvas
// of one panel. "Hit" asks for the widget under a point on a button, "Miss"
// between buttons, "Tap" runs the frames of a finger tapping a button.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"

namespace {

using namespace engine;

constexpr int kColumns = 16;
constexpr int kRows = 12;

RectTransform* Place(GameObject* go, float x, float y, float w, float h) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
}

int& Clicks() {
    static int clicks = 0;
    return clicks;
}

void MakeMenu() {
    Log::SetSink([](const LogEntry&) {});
    Engine::Get().Reset();
    Scene& scene = CurrentScene();
    GameObject* menu = scene.CreateGameObject("Menu");
    menu->AddComponent<Canvas>();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            GameObject* b = scene.CreateGameObject("B" + std::to_string(r * kColumns + c), menu->transform());
            Place(b, 80.0f * c, 64.0f * r, 70, 56);
            b->AddComponent<Image>();
            b->AddComponent<Button>()->onClick.AddListener([] { ++Clicks(); });
            GameObject* caption = scene.CreateGameObject("Caption", b->transform());
            Place(caption, 5, 5, 60, 46);
            caption->AddComponent<Text>()->SetRaycastTarget(false);
        }
    GameObject* pause = scene.CreateGameObject("Pause");
    pause->AddComponent<Canvas>();
    Place(scene.CreateGameObject("Panel", pause->transform()), 1100, 700, 100, 60)->gameObject()->AddComponent<Image>();
}

void BM_WidgetAtHit(benchmark::State& state) {
    MakeMenu();
    for (auto _ : state) benchmark::DoNotOptimize(UiInput::WidgetAt({650, 420}));
}
BENCHMARK(BM_WidgetAtHit);

void BM_WidgetAtMiss(benchmark::State& state) {
    MakeMenu();
    for (auto _ : state) benchmark::DoNotOptimize(UiInput::WidgetAt({675, 420}));
}
BENCHMARK(BM_WidgetAtMiss);

void BM_TapFrames(benchmark::State& state) {
    MakeMenu();
    for (auto _ : state) {
        InputDriver::BeginTouch(0, {650, 420});
        InputDriver::EndTouch(0);
        Engine::Get().RunFrames(2);
    }
    if (Clicks() == 0) state.SkipWithError("the taps clicked nothing");
}
BENCHMARK(BM_TapFrames);

}  // namespace
