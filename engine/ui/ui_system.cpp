// The interface's part of the frame: widgets are placed and their scene-bound
// listeners bound as soon as a scene's objects exist (so creation steps read
// final rectangles), canvases follow the screen at the start of each frame and
// then take the frame's touches and clicks (the input system runs first), and
// last frame's immediate-mode labels are dropped just before the OnGUI steps
// draw again.
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_input.h"

namespace engine {
namespace {

class UiSystem : public System {
public:
    void OnSceneBuilt(Scene& scene) override {
        for (Canvas* c : scene.FindObjectsOfType<Canvas>(true)) c->EnsureLayout();
        for (RectTransform* rt : scene.FindObjectsOfType<RectTransform>(true)) rt->EnsurePlaced();
        for (Selectable* s : scene.FindObjectsOfType<Selectable>(true))
            if (UiEventBase* e = s->widgetEvent()) e->ResolveListeners(s);
    }
    void OnInput() override {
        Canvas::ForceUpdateCanvases();
        UiInput::ProcessFrame();
    }
    void OnLateUpdate(float) override { ImmediateGui::BeginFrame(); }
    void OnSceneUnloading(Scene&) override { UiInput::Reset(); }
    void OnReset() override {
        ImmediateGui::BeginFrame();
        UiInput::Reset();
    }
};

SystemRegistrar<UiSystem> registrar{SystemRank::Ui};

}  // namespace
}  // namespace engine
