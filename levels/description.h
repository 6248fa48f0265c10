#pragma once
// The prompt of a usable level object: the text code the weapon controller
// translates and shows while the player stands by it.
#include <string>

#include "engine/scene/component.h"

namespace korvane {

class Description : public engine::Component {
    KV_COMPONENT(Description, engine::Component)
public:
    std::string realName;         // when set, the object takes this name at start
    std::string descriptionCode;  // the prompt's text code

    void Start() override;
    virtual std::string GetText() { return descriptionCode; }
};

}  // namespace korvane
