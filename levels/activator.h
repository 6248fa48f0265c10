#pragma once
// A volume that shows some objects and hides others the first time any body
// enters it.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace korvane {

class Activator : public engine::Component {
    KV_COMPONENT(Activator, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> toActivate;
    std::vector<engine::Ref<engine::GameObject>> toDeactivate;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
