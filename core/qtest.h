#pragma once
// Developer tool: shows the object's rotation as a quaternion, to watch it in the editor.
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace korvane {

class Qtest : public engine::Component {
    KV_COMPONENT(Qtest, engine::Component)
public:
    engine::Quaternion rot = engine::kIdentity;

    void Update() override;
};

}  // namespace korvane
