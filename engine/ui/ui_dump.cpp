/*
 * Writes the visible interface as indented text by walking the scene's canvases. DumpVisibleUi
 * prints a header for each enabled root canvas, then has DumpObject describe the components on the
 * canvas object itself and DumpTree descend through its children, calling DumpObject for each
 * active one. All of them append to one string, so the order of the calls is the order of the
 * lines. Immediate-mode labels follow after the last canvas.
 */
#include "engine/ui/ui_dump.h"

#include <fmt/format.h>

#include "engine/base/strings.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

std::string Num(float v) { return FormatShortFloat(v); }

// Escapes line breaks, quotes and backslashes, so a text of several lines still takes one line of
// the dump and its end can be told.
std::string Quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '"' || c == '\\') out += std::string("\\") + c;
        else out += c;
    }
    return out + "\"";
}

std::string ColourText(const Color& c) {
    return fmt::format("({}, {}, {}, {})", Num(c.r), Num(c.g), Num(c.b), Num(c.a));
}

// Starts with a space so it can be appended directly; an object without a rectangle adds nothing
// to its line.
std::string Area(const GameObject* go) {
    const auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return {};
    const Rect r = rt->worldRect();
    return fmt::format(" at ({}, {}, {}, {})", Num(r.x), Num(r.y), Num(r.width), Num(r.height));
}

// Reports the widget's own flag only; a disabled canvas further up is not looked at here.
std::string Interactable(const Selectable* s) { return s->interactable() ? "" : " (not interactable)"; }

// An object gives one line for each component that shows, so a button with an image on the same
// object gives two lines under the same path.
void DumpObject(const GameObject* go, const std::string& path, std::string& out) {
    for (const auto& c : go->components()) {
        if (!c->enabled()) continue;
        std::string line;
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
            // The shown colour decides, so an image whose alpha has come down to zero is left out
            // though its component is enabled.
            if (img->shownColor().a <= 0.0f) continue;
            line = fmt::format("image {} colour {} fill {}{}", img->sprite() ? Quote(img->sprite()->path()) : "none",
                               ColourText(img->shownColor()), Num(img->fillAmount()), Area(go));
        } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
            if (txt->shownColor().a <= 0.0f || txt->text().empty()) continue;
            line = fmt::format("text {} size {} colour {}{}", Quote(txt->text()), txt->fontSize(),
                               ColourText(txt->shownColor()), Area(go));
        } else if (auto* b = dynamic_cast<const Button*>(c.get())) {
            line = "button" + Interactable(b);
        } else if (auto* t = dynamic_cast<const Toggle*>(c.get())) {
            line = std::string("toggle ") + (t->isOn() ? "on" : "off") + Interactable(t);
        } else if (auto* s = dynamic_cast<const Slider*>(c.get())) {
            line = "slider " + Num(s->value()) + Interactable(s);
        } else if (auto* d = dynamic_cast<const Dropdown*>(c.get())) {
            // The options are writable in place: the value may point past them.
            const auto& opts = d->options();
            // The sign is tested first because a negative value cast to size_t would become huge.
            // With three options, a value of 3 or -1 prints its number and an empty text.
            const bool shown = d->value() >= 0 && static_cast<size_t>(d->value()) < opts.size();
            line = fmt::format("dropdown {} {}{}{}", d->value(),
                               Quote(shown ? opts[static_cast<size_t>(d->value())].text : std::string()),
                               d->isExpanded() ? " open" : "", Interactable(d));
        } else {
            // Other components, such as layout or canvas ones, give no line.
            continue;
        }
        // The path is empty only for the canvas object itself, which then goes by its own name.
        out += "  " + (path.empty() ? go->name() : path) + ": " + line + "\n";
    }
}

// Parents come before their children, and siblings keep the transform's child order. Skipping an
// object skips its whole subtree, since the recursion happens only after both checks.
void DumpTree(const Transform* t, const std::string& path, std::string& out) {
    for (const Transform* child : t->children()) {
        const GameObject* go = child->gameObject();
        if (!go->activeInHierarchy()) continue;
        // A switched-off canvas hides everything below it.
        if (auto* c = go->GetComponent<Canvas>(); c && !c->enabled()) continue;
        // Paths start below the root canvas: Cross under GuiHolder gives "GuiHolder/Cross",
        // without the canvas name.
        const std::string childPath = path.empty() ? go->name() : path + "/" + go->name();
        DumpObject(go, childPath, out);
        DumpTree(child, childPath, out);
    }
}

}  // namespace

std::string DumpVisibleUi() {
    std::string out;
    for (Canvas* canvas : CurrentScene().FindObjectsOfType<Canvas>()) {
        // A nested canvas gets no header of its own; the walk from its root reaches its widgets,
        // so listing it here too would print them twice.
        if (!canvas->enabled() || !canvas->isRootCanvas()) continue;
        if (canvas->coversScreen()) {
            const Rect r = canvas->rectTransform()->rect();
            out += fmt::format("canvas {} {}x{} scale {}\n", Quote(canvas->name()), Num(r.width), Num(r.height),
                               Num(canvas->scaleFactor()));
        } else {
            out += fmt::format("canvas {} in the world\n", Quote(canvas->name()));
        }
        DumpObject(canvas->gameObject(), "", out);
        DumpTree(canvas->transform(), "", out);
    }
    for (const GuiLabel& label : ImmediateGui::labels())
        out += fmt::format("label {} at ({}, {}, {}, {})\n", Quote(label.text), Num(label.rect.x), Num(label.rect.y),
                           Num(label.rect.width), Num(label.rect.height));
    return out;
}

}  // namespace engine
