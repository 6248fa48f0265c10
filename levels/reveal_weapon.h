#pragma once
// A volume that shows the player's weapon and its button: a level that starts
// with the weapon hidden hands it over here.
#include "engine/scene/component.h"

namespace korvane {

class RevealWeapon : public engine::Component {
    KV_COMPONENT(RevealWeapon, engine::Component)
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace korvane
