// Button, toggle, slider and dropdown.
#include <algorithm>
#include <cmath>

#include "engine/scene/field_codec.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/toggle.h"

namespace engine {

// An option is its text, or {"text": "...", "image": "Textures/..."}.
template <>
struct FieldCodec<Dropdown::OptionData> {
    // Reads into a local and assigns v only at the end, so a bad "text" or "image" leaves v as it
    // was. Both keys are optional.
    static bool Read(const Json& j, Dropdown::OptionData& v, LoadContext& ctx) {
        if (j.is_string()) {
            v = {j.get<std::string>(), nullptr};
            return true;
        }
        if (!j.is_object()) return false;
        Dropdown::OptionData out;
        if (j.contains("text") && !FieldCodec<std::string>::Read(j["text"], out.text, ctx)) return false;
        if (j.contains("image") && !FieldCodec<Sprite*>::Read(j["image"], out.image, ctx)) return false;
        v = out;
        return true;
    }
    static void Write(Json& out, const Dropdown::OptionData& v, SaveContext& ctx) {
        // An option without an image is written as a bare string, the short form that Read takes
        // first.
        if (!v.image) {
            out = v.text;
            return;
        }
        out = Json::object();
        out["text"] = v.text;
        FieldCodec<Sprite*>::Write(out["image"], v.image, ctx);
    }
    static std::string TypeName() { return "option"; }
};

// --- Button ------------------------------------------------------------------

// "onClick": listeners bound by target and method name.
KV_REGISTER(Button) { t.Field("onClick", &Button::onClick); }

// The pressed state wraps the listeners, so they run while the button counts as pressed. False
// means that input was refused and nothing ran.
bool Button::SimulateClick() {
    if (!AcceptsInput()) return false;
    SetPressed(true);
    onClick.Invoke();
    SetPressed(false);
    return true;
}

// --- Toggle ------------------------------------------------------------------

// "graphic" is the check mark, shown only while on.
KV_REGISTER(Toggle) {
    t.Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic_)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::Awake() {
    Selectable::Awake();
    // Loaded fields do not pass through SetIsOn, so the check mark has to be matched to isOn_
    // here.
    ShowCheck();
}

// Does not tell the listeners; SimulateSetIsOn is the path that does.
void Toggle::SetIsOn(bool on) {
    isOn_ = on;
    ShowCheck();
}

Graphic* Toggle::graphic() const { return graphic_.get(); }

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowCheck();
}

void Toggle::ShowCheck() {
    // The mark is hidden by alpha 0 and stays enabled. If it is also the target graphic it is left
    // alone, or switching off would make the toggle itself vanish.
    if (Graphic* g = graphic_.get(); g && g != targetGraphic()) g->SetTint({1, 1, 1, isOn_ ? 1.0f : 0.0f});
}

bool Toggle::SimulateClick() { return SimulateSetIsOn(!isOn_); }

bool Toggle::SimulateSetIsOn(bool on) {
    if (!AcceptsInput()) return false;
    // Asking for the current state counts as success but invokes no listener.
    if (on == isOn_) return true;
    SetIsOn(on);
    onValueChanged.Invoke(on);
    return true;
}

// --- Slider ------------------------------------------------------------------

KV_REGISTER(Slider) {
    t.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged);
}

float Slider::Clamp(float v) const {
    // The limits may be given in reverse, and std::clamp requires lo <= hi. With minValue_ 10 and
    // maxValue_ 0, a value of 12 becomes 10.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

// Scene data may hold a value outside the range: it reads clamped.
float Slider::value() const { return Clamp(value_); }
void Slider::SetValue(float v) { value_ = Clamp(v); }

// The stored value is pulled into the new range at once, without telling the listeners.
void Slider::SetMinValue(float v) {
    minValue_ = v;
    value_ = Clamp(value_);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    value_ = Clamp(value_);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    value_ = Clamp(value_);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero. Reversed limits still work: from 10 to 0, a value of 2 gives (2 -
    // 10) / (0 - 10) = 0.8.
    if (maxValue_ == minValue_) return 0.0f;
    return (value() - minValue_) / (maxValue_ - minValue_);
}

bool Slider::SimulateSetValue(float v) {
    if (!AcceptsInput()) return false;
    // Compares with the clamped value, not the raw field. In a range of 0 to 10, a loaded 15
    // already reads as 10, so setting 12 is no change and no listener runs.
    const float before = value();
    value_ = Clamp(v);
    if (value_ != before) onValueChanged.Invoke(value_);
    return true;
}

// Maps the pointer's local x linearly onto the range, and returns the current value when there is
// no usable rectangle. With r.x -50, width 200 and local x 100, t is 150 / 200 = 0.75; in a range
// of 0 to 10 that is 7.5, or 8 with whole numbers.
float Slider::ValueAt(const Vector2& screen) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return value();
    const Rect r = rt->rect();
    // Written as a negation so that a NaN width is turned away along with zero and negative ones.
    if (!(r.width > 0.0f)) return value();
    const Vector3 local = transform()->InverseTransformPoint({screen.x, screen.y, transform()->position().z});
    const float t = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
    // NaN passes through std::clamp, as its comparisons are all false, so it is caught here.
    if (!std::isfinite(t)) return value();
    return Clamp(minValue_ + (maxValue_ - minValue_) * t);
}

void Slider::OnPointerDown(const Vector2& screen) {
    Selectable::OnPointerDown(screen);
    SimulateSetValue(ValueAt(screen));
}

void Slider::OnDrag(const Vector2& screen) { SimulateSetValue(ValueAt(screen)); }

// --- Dropdown ----------------------------------------------------------------

KV_REGISTER(Dropdown) {
    t.Field("options", &Dropdown::options_)
        .Field("value", &Dropdown::value_)
        .Field("captionText", &Dropdown::captionText_)
        .Field("captionImage", &Dropdown::captionImage_)
        .Field("onValueChanged", &Dropdown::onValueChanged);
}

int Dropdown::Clamp(int v) const {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options_.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::Awake() {
    Selectable::Awake();
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    value_ = Clamp(v);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Clamped again because loaded data or added options can leave value_ unmatched to the list.
    // With no options the caption text is emptied and the image switched off.
    const OptionData* shown = options_.empty() ? nullptr : &options_[static_cast<size_t>(Clamp(value_))];
    if (Text* t = captionText_.get()) t->SetText(shown ? shown->text : std::string());
    if (Image* i = captionImage_.get()) {
        i->SetSprite(shown ? shown->image : nullptr);
        i->SetEnabled(shown && shown->image);
    }
}

Text* Dropdown::captionText() const { return captionText_.get(); }

void Dropdown::SetCaptionText(Text* t) {
    captionText_ = t;
    RefreshShownValue();
}

namespace {

// One reference shared by all dropdowns, which is what limits the open lists to one.
Ref<Dropdown>& OpenList() {
    static Ref<Dropdown> open;
    return open;
}

}  // namespace

Dropdown* Dropdown::expandedList() {
    Dropdown* d = OpenList().get();
    return d && d->expanded_ ? d : nullptr;
}

void Dropdown::Show() {
    // The other list must be hidden before this one is recorded, or its expanded_ flag would stay
    // set.
    if (Dropdown* other = expandedList(); other && other != this) other->Hide();
    expanded_ = true;
    OpenList() = this;
}

void Dropdown::Hide() {
    expanded_ = false;
    // Clears the shared reference only if it is this dropdown's own; hiding a closed dropdown must
    // not forget another one's open list.
    if (OpenList().get() == this) OpenList() = nullptr;
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // A disabled dropdown must not keep its list open, since an open list is offered each new
    // press first.
    Hide();
}

void Dropdown::OnPointerClick() {
    if (expanded_) Hide();
    else Show();
}

// Rows hang below the widget, each as tall as the widget itself, with y growing upwards. For a
// widget at y 100 with height 30, row 0 starts at y 70 and row 1 at y 40.
Rect Dropdown::itemRect(int index) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return {};
    const Rect r = rt->worldRect();
    return {r.x, r.y - static_cast<float>(index + 1) * r.height, r.width, r.height};
}

int Dropdown::ItemAt(const Vector2& screen) const {
    for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
        const Rect r = itemRect(i);
        // Rows share edges: an edge belongs to the row above it.
        if (screen.x >= r.x && screen.x <= r.x + r.width && screen.y >= r.y && screen.y <= r.y + r.height) return i;
    }
    return -1;
}

bool Dropdown::SimulateSelect(int index) {
    if (!AcceptsInput()) return false;
    // An index out of range is clamped, not refused: 9 among three options selects 2.
    const int v = Clamp(index);
    if (v == value_) return true;
    value_ = v;
    // The value and caption are updated before the listeners run, so they see the new choice.
    RefreshShownValue();
    onValueChanged.Invoke(value_);
    return true;
}

}  // namespace engine
