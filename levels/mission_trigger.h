#pragma once
// A scripted step of a level that, once finished, can make the next step act.
// The base does nothing; the video trigger is its one kind.
#include "engine/scene/component.h"

namespace korvane {

class MissionTrigger : public engine::Component {
    KV_COMPONENT(MissionTrigger, engine::Component)
public:
    engine::Ref<MissionTrigger> nextMissionTrigger;  // designer-set

    virtual void MakeAction() {}
    virtual void CancelAction() {}
    virtual void PreAction() {}
    virtual void Skip() {}

    void RunNextMissionTrigger();
    void CancelMissionTrigger();
    void RunPreAction();
};

}  // namespace korvane
