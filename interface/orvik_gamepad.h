#pragma once
// The input controller. Only what the level controller calls is here so far.
#include "engine/scene/component.h"

namespace korvane {

class OrvikGamepad : public engine::Component {
    KV_COMPONENT(OrvikGamepad, engine::Component)
public:
    // Re-reads the aiming data after the player is turned; not built yet.
    virtual void SetAimingData() {}
};

}  // namespace korvane
