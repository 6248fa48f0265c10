#pragma once
// An objective entry with an icon. Nothing creates one: kept for the
// templates that carry it.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace korvane {

class ObjectiveItem : public engine::Component {
    KV_COMPONENT(ObjectiveItem, engine::Component)
public:
    std::string objectiveCode;
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Image> objectiveIcon;

    virtual void FindComponents();
    virtual void SetText() {}
};

}  // namespace korvane
