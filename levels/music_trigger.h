#pragma once
// A volume that switches the level to its fight music, or back, when the
// player walks in; it is used up then.
#include "engine/scene/component.h"

namespace korvane {

class MusicTrigger : public engine::Component {
    KV_COMPONENT(MusicTrigger, engine::Component)
public:
    bool startAction = true;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
