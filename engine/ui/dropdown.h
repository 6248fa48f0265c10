#pragma once
// A choice among option texts (and pictures); value is the chosen position,
// shown by the caption text.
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

    UiEventBase* widgetEvent() override { return &onValueChanged; }

    void Awake() override;

private:
    int Clamp(int v) const;

    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
};

}  // namespace engine
