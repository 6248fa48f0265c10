#pragma once
// The music-volume slider: the level music reads it when it starts.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/slider.h"

namespace korvane {

class MusicVolumePan : public engine::Component {
    KV_COMPONENT(MusicVolumePan, engine::Component)
public:
    static constexpr const char* kKey = "MusicVolume";
    static constexpr float kDefault = 0.3f;

    engine::Ref<engine::Slider> thisSlider;

    void Start() override;
    virtual void SetNewVolume(float vol);
};

}  // namespace korvane
