#pragma once
// A text message or note in the phone list, made from its template.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace korvane {

class SmsItem : public engine::Component {
    KV_COMPONENT(SmsItem, engine::Component)
public:
    std::string objectiveCode;  // the level text code the entry was made from
    engine::Ref<engine::Text> objectiveText;
    engine::Sprite* noteIcon = nullptr;  // designer-set
    engine::Ref<engine::Image> pic;      // designer-set: the entry's icon

    virtual void FindComponents();
    virtual void SetNoteIcon();
    virtual void SetText() {}
};

}  // namespace korvane
