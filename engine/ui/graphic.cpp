/*
 * Registers the fields of graphics, images and texts under their names, and works out what depends
 * on more than one field or object: the shown colour, the canvas and the font.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/field_codec.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

// TextAnchorName searches this table too, so an anchor without a row here is named "?".
KV_ENUM_NAMES(engine::TextAnchor, {engine::TextAnchor::UpperLeft, "UpperLeft"},
              {engine::TextAnchor::UpperCenter, "UpperCenter"}, {engine::TextAnchor::UpperRight, "UpperRight"},
              {engine::TextAnchor::MiddleLeft, "MiddleLeft"}, {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
              {engine::TextAnchor::MiddleRight, "MiddleRight"}, {engine::TextAnchor::LowerLeft, "LowerLeft"},
              {engine::TextAnchor::LowerCenter, "LowerCenter"}, {engine::TextAnchor::LowerRight, "LowerRight"})

namespace engine {

KV_REGISTER(Graphic) { t.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_); }

// "sprite" names a picture resource ("Textures/Gui/Cross").
KV_REGISTER(Image) { t.Field("sprite", &Image::sprite_).Field("fillAmount", &Image::fillAmount_); }

KV_REGISTER(Text) {
    t.Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("font", &Text::font_)
        .Field("alignment", &Text::alignment_);
}

Color Graphic::shownColor() const {
    // Computed on each call, so tinting never alters the designer's colour; an alpha of 0.5 under
    // a tint alpha of 0.5 shows as 0.25.
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

Canvas* Graphic::canvas() const {
    // The walk starts at the graphic's own object, so a canvas beside it is found before one
    // further up.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->GetComponent<Canvas>()) return c;
    return nullptr;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

const char* TextAnchorName(TextAnchor a) {
    for (const auto& [value, name] : EnumNames<TextAnchor>::values)
        if (value == a) return name;
    return "?";
}

Font* Text::font() const { return font_ ? font_ : Font::Default(); }

}  // namespace engine
