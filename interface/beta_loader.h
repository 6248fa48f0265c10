#pragma once
// Test buttons that load a scene at once, with or without its checkpoint save.
#include "engine/scene/component.h"

namespace korvane {

class BetaLoader : public engine::Component {
    KV_COMPONENT(BetaLoader, engine::Component)
public:
    virtual void LoadLevel(int i);
    virtual void RestartLevel(int i);
    virtual void DryStart();
};

}  // namespace korvane
