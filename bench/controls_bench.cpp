// One frame of the input controller on the player template, with the
// on-screen controls' layout and 0 or 3 fingers down (walking, looking,
// holding the aim button); the zones are not recomputed per frame.
#include <benchmark/benchmark.h>

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/screen.h"
#include "engine/resources/resource_path.h"
#include "engine/resources/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "interface/in_game_gui.h"
#include "interface/orvik_gamepad.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// The path is relative to the controls' root and must name an existing child, since the result of
// Find is used straight away.
RectTransform* Widget(GameObject* controls, const char* path) {
    return controls->transform()->Find(path)->GetComponent<RectTransform>();
}

void BM_ControlsFrame(benchmark::State& state) {
    Log::SetSink([](const LogEntry&) {});
    Engine::Get().Reset();
    ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
    Resources::ClearCache();
    // The finger positions further down are pixels within this size, so changing it means choosing
    // them again.
    Screen::SetSize(1280, 800);
    auto* floor = CurrentScene().CreateGameObject("Floor");
    floor->SetLayer(9);
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    auto* global = CurrentScene().CreateGameObject("_global");
    global->AddComponent<korvane::InGameGUI>();
    GameObject* player = Instantiate(Resources::Load<Template>("Prefabs/Player"), {0, 0, 0}, Quaternion(1, 0, 0, 0));
    player->SetName("Player");
    auto* canvas = CurrentScene().CreateGameObject("GuiCanvas", global->transform());
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* hud = CurrentScene().CreateGameObject("GuiHolder", canvas->transform());
    auto* hudRect = hud->AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the holder over its whole parent,
    // which gives the controls the full canvas to lay themselves out in.
    hudRect->SetAnchorMin({0, 0});
    hudRect->SetAnchorMax({1, 1});
    hudRect->SetSizeDelta({0, 0});
    korvane::LevelControl::guiHolder = hud->transform();
    auto* controls = Instantiate(Resources::Load<Template>("Prefabs/Interface/OnScreenControls"), hud->transform());

    auto* input = CurrentScene().CreateGameObject("Input", global->transform());
    // The object stays inactive while the pad is added and its four rectangles are filled in, so
    // it becomes active with its zones already known.
    input->SetActive(false);
    auto* pad = input->AddComponent<korvane::OrvikGamepad>();
    pad->controlKeys.walkArea.buttonRect = Widget(controls, "WalkArea");
    pad->controlKeys.aimArea.buttonRect = Widget(controls, "AimArea");
    pad->controlKeys.aimButton.buttonRect = Widget(controls, "AimArea/AimButtonHolder/AimButton");
    pad->controlKeys.reloadWeaponButton.buttonRect = Widget(controls, "WeaponButton");
    input->SetActive(true);
    // Two frames run before any finger goes down, which keeps start-up work out of the timing.
    Engine::Get().RunFrames(2, kFrame);

    // The argument works as a switch: any value above 0 puts down the same three fingers.
    const bool touching = state.range(0) > 0;
    if (touching) {
        InputDriver::BeginTouch(0, {200, 200});
        InputDriver::BeginTouch(1, {800, 500});
        InputDriver::BeginTouch(2, {1152, 224});
        // This step takes in the new touches, so the timed frames see fingers that are already
        // held.
        Engine::Get().Step(kFrame);
    }
    int frame = 0;
    for (auto _ : state) {
        if (touching) {
            // Runs from 0 to 19 pixels and then jumps back to 0, so the walking and looking
            // fingers move on each frame but stay near their places. The third finger is left
            // still, as a held button.
            const float wobble = static_cast<float>(frame % 20);
            InputDriver::MoveTouch(0, {200 + wobble, 240});
            InputDriver::MoveTouch(1, {800 + wobble, 500});
        }
        // Steps the whole engine, so the time includes the player and the interface as well as the
        // input controller.
        Engine::Get().Step(kFrame);
        ++frame;
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_ControlsFrame)->Arg(0)->Arg(3);

}  // namespace
