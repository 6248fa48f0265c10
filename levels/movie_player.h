#pragma once
// The one script of a scene made only for a video: the video plays from the
// start, then the main menu loads directly.
#include "engine/scene/component.h"
#include "levels/mission_trigger.h"
// The registration reads these names.
#include "interface/interface_messages.h"

namespace korvane {

class MoviePlayer : public engine::Component {
    KV_COMPONENT(MoviePlayer, engine::Component)
public:
    engine::Ref<MissionTrigger> videoTrigger;  // designer-set
    float videoTime = 0;

    void Start() override;
    void Update() override {}
    void LoadLevel();
};

}  // namespace korvane
