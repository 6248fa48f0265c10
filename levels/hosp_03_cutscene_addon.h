#pragma once
// The hospital cutscene's own clip events: the pistol appears and the big
// gates open, then slowly close again (the opening played backwards).
#include "engine/anim/animation.h"
#include "engine/scene/component.h"
// The registration reads these names.
#include "levels/cutscene_messages.h"
#include "levels/levels_messages.h"

namespace korvane {

class Hosp_03CutsceneAddon : public engine::Component {
    KV_COMPONENT(Hosp_03CutsceneAddon, engine::Component)
public:
    static constexpr float kGateFade = 0.3f;

    engine::Ref<engine::GameObject> pistol;
    engine::Ref<engine::Animation> gatesAnimation;

    virtual void ShowPistol();
    virtual void OpenDoors();
    virtual void CloseDoors();
};

}  // namespace korvane
