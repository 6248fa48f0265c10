#pragma once
// A scripted cutscene of a level. Only what the interface's skip button calls
// is here so far; stopping is not built yet.
#include "engine/scene/component.h"

namespace korvane {

class CutsceneManager : public engine::Component {
    KV_COMPONENT(CutsceneManager, engine::Component)
public:
    virtual void StopCutscene() {}
};

}  // namespace korvane
