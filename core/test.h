#pragma once
// Developer tool: key "m" adds ten to a counter and logs it.
#include "engine/scene/component.h"

namespace korvane {

class Test : public engine::Component {
    KV_COMPONENT(Test, engine::Component)
public:
    float horizontal = 0;  // not used
    float vertical = 0;    // not used
    int number = 0;

    void Start() override {}
    void Update() override;
    virtual int Add10(int val);
};

}  // namespace korvane
