#pragma once
// Shows the stored inverted-look setting on its toggle; the toggle's own
// listener (scene data) switches it.
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/ui/toggle.h"

namespace korvane {

class InverseModeLoader : public engine::Component {
    KV_COMPONENT(InverseModeLoader, engine::Component)
public:
    static constexpr const char* kKey = "invmode";

    engine::Ref<engine::Toggle> toggle;

    void Start() override;
};

}  // namespace korvane
