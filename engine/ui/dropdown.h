#pragma once
// A choice among option texts (and pictures); value is the chosen position,
// shown by the caption text. A tap opens its list: one row per option, each
// as large as the dropdown, stacked down from its lower edge and above every
// canvas. While a list is open it takes every touch: a tap on a row picks
// that option, a tap anywhere else closes the list; either way it closes.
#include <string>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Image;
class Sprite;
class Text;

class Dropdown : public Selectable {
    KV_COMPONENT(Dropdown, Selectable)

public:
    struct OptionData {
        std::string text;
        Sprite* image = nullptr;
        bool operator==(const OptionData&) const = default;
    };

    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    // From code: kept within the options; no listener runs.
    void SetValue(int v);
    void SetValueWithoutNotify(int v) { SetValue(v); }

    // Writable: change texts and call RefreshShownValue to show them.
    std::vector<OptionData>& options() { return options_; }
    const std::vector<OptionData>& options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();
    // The caption shows the chosen option's text (empty without options).
    void RefreshShownValue();
    Text* captionText() const;
    void SetCaptionText(Text* t);

    // The player picks option `index`; listeners hear only a change.
    bool SimulateSelect(int index);

    // The open list: at most one in the game.
    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide();
    static Dropdown* expandedList();
    // Row `index` of the list in screen pixels; the row under a screen point (-1 for none).
    Rect itemRect(int index) const;
    int ItemAt(const Vector2& screen) const;

    void OnPointerClick() override;
    UiEventBase* widgetEvent() override { return &onValueChanged; }

    void Awake() override;
    void OnDisable() override;

private:
    int Clamp(int v) const;

    std::vector<OptionData> options_;
    int value_ = 0;
    bool expanded_ = false;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
};

}  // namespace engine
