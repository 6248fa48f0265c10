#pragma once
// The rating button blinks red and white once chapter 2 is open, until pressed.
#include "core/timer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace korvane {

class RateUsBlinker : public engine::Component {
    KV_COMPONENT(RateUsBlinker, engine::Component)
public:
    static constexpr const char* kChapterTwoKey = "Level2IsOpened";
    static constexpr const char* kSeenKey = "MoreGamesSeen2";

    engine::Ref<engine::Image> rateImg;
    bool blink = false;
    Timer blinkTimer;
    float blinkTime = 1;

    void Start() override;
    void Update() override;
    virtual void StopBlinking();
};

}  // namespace korvane
