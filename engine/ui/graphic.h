#pragma once
// Widgets that show something: pictures (Image) and texts (Text). A graphic
// shows while its component is enabled and its object active; its colour is
// the designer's colour times the tint its selectable (or toggle) gives it.
#include <string>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas;
class Font;
class RectTransform;
class Sprite;

class Graphic : public Component {
    KV_COMPONENT(Graphic, Component)

public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // The state colour of a selectable, or a toggle's on/off alpha.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    Color shownColor() const;

    // Whether touches stop at this graphic (engine/ui/ui_input.h); on by
    // default, even when fully transparent or on a widget that is not
    // interactable.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The nearest canvas at or above this object; none when there is none.
    Canvas* canvas() const;
    RectTransform* rectTransform() const;

protected:
    Color color_{1, 1, 1, 1};
    Color tint_{1, 1, 1, 1};
    bool raycastTarget_ = true;
};

class Image : public Graphic {
    KV_COMPONENT(Image, Graphic)

public:
    Sprite* sprite() const { return sprite_; }
    void SetSprite(Sprite* s) { sprite_ = s; }
    // Not clamped: bars are driven by plain fractions, above 1 or below 0 included.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = f; }

private:
    Sprite* sprite_ = nullptr;
    float fillAmount_ = 1.0f;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

const char* TextAnchorName(TextAnchor a);

class Text : public Graphic {
    KV_COMPONENT(Text, Graphic)

public:
    // New texts are dark grey until given a colour.
    Text() { color_ = {0.19607843f, 0.19607843f, 0.19607843f, 1.0f}; }

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    // The default font when none is set.
    Font* font() const;
    void SetFont(Font* f) { font_ = f; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }

private:
    std::string text_;
    int fontSize_ = 14;
    Font* font_ = nullptr;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
