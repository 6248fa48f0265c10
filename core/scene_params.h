#pragma once
// The level's own parameters on "_SceneParameters". Only the code name is here
// so far: the pools read it; the level controller's work adds the rest.
#include <string>

#include "engine/scene/component.h"

namespace korvane {

class SceneParams : public engine::Component {
    KV_COMPONENT(SceneParams, engine::Component)
public:
    // The level's code name: suffix of its enemy load list.
    std::string sceneName;
};

}  // namespace korvane
