#pragma once
// The volume at the end of the last level: the player walking in loads the
// final scene at once.
#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace korvane {

class TsantsaStartCutscene : public engine::Component {
    KV_COMPONENT(TsantsaStartCutscene, engine::Component)
public:
    static constexpr int kPlayerLayer = 8;
    static constexpr const char* kFinalScene = "LastCutscene";

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
