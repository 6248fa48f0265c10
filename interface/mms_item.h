#pragma once
// A picture message in the phone list, made from its template.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace korvane {

class MmsItem : public engine::Component {
    KV_COMPONENT(MmsItem, engine::Component)
public:
    std::string objectiveCode;
    engine::Ref<engine::Text> objectiveText;
    engine::Ref<engine::Image> mmsPic;  // designer-set: shows the message's picture

    virtual void FindComponents();
};

}  // namespace korvane
