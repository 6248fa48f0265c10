#pragma once
// The pointer switch for development: "c" shows or hides the pointer.
#include "engine/scene/component.h"

namespace korvane {

class Cur : public engine::Component {
    KV_COMPONENT(Cur, engine::Component)
public:
    bool hideState = false;

    void Start() override;
    void Update() override;
};

}  // namespace korvane
