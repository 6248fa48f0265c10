#pragma once
// A menu button the gamepad can press: it shows the glyph of its pad button
// beside it and clicks when that pad button goes down.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace engine {
class Sprite;
}

namespace korvane {

struct ControlMapping;

class GamepadButtonInteraction : public engine::Component {
    KV_COMPONENT(GamepadButtonInteraction, engine::Component)
public:
    enum class ActivationKey { a = 0, b = 1, x = 2, y = 3, lt = 4, rt = 5 };

    ActivationKey activationKeyState = ActivationKey::a;
    engine::Ref<engine::Button> thisButton;
    engine::Ref<engine::Image> buttonImage;  // may be left empty
    bool useGamepad = false;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    static engine::Sprite* GetCurrentSprite(ActivationKey key);
    // None for the triggers: their glyphs show, but they never click.
    static const ControlMapping* GetcurrentKey(ActivationKey key);

private:
    void ShowGlyph();
};

}  // namespace korvane
