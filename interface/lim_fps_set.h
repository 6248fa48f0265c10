#pragma once
// The frame-rate-limit toggle: on asks for 40 frames a second, off for 60, from
// the next level start.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/toggle.h"

namespace korvane {

class LimFPSSet : public engine::Component {
    KV_COMPONENT(LimFPSSet, engine::Component)
public:
    static constexpr const char* kKey = "LimFPS";
    static constexpr int kLimited = 40;
    static constexpr int kFull = 60;

    engine::Ref<engine::Toggle> thisToggle;

    void Awake() override;
    virtual void SetLimit(bool val);
};

}  // namespace korvane
