#pragma once
// The quality toggle: on is quality level 1, off level 0, both applied at once.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/toggle.h"

namespace korvane {

class QualitySet : public engine::Component {
    KV_COMPONENT(QualitySet, engine::Component)
public:
    static constexpr const char* kKey = "Quality";
    static constexpr int kDefault = 1;

    engine::Ref<engine::Toggle> thisToggle;

    void Awake() override;
    virtual void SetQuality(bool val);
};

}  // namespace korvane
