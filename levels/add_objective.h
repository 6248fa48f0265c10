#pragma once
// A volume that puts an objective note on the phone the first time the
// player walks in; it stays in place and never fires again.
#include <string>

#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace korvane {

class AddObjective : public engine::Component {
    KV_COMPONENT(AddObjective, engine::Component)
public:
    engine::Sprite* sprite = nullptr;
    std::string objCode;
    bool objectiveAdded = false;

    void Start() override {}
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void SetTextObjective();
    virtual void SetComplexObjective();
};

}  // namespace korvane
