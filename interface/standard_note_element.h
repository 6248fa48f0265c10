#pragma once
// One diary page in the diary panel's scroll view. The panel's back button
// closes it; the page's listener goes with the page.
#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace korvane {

class StandardNoteElement : public engine::Component {
    KV_COMPONENT(StandardNoteElement, engine::Component)
public:
    std::string messageCode;  // the whole page text
    engine::Ref<engine::RectTransform> contentRect;
    engine::Ref<engine::Text> selfText;
    engine::Ref<engine::RectTransform> selfTextRect;
    engine::Ref<engine::Button> backButton;

    void Update() override;
    void OnDestroy() override;
    virtual void Init();
    virtual void CloseDiary();

private:
    uint64_t backListener_ = 0;  // this page's listener on the shared back button
};

}  // namespace korvane
