#pragma once
// The underground power switch: used once, it swaps the objects that give a
// note and open a door, updates the phone and goes away.
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "player/player_messages.h"

namespace korvane {

class UndergroundActivatePower : public engine::Component {
    KV_COMPONENT(UndergroundActivatePower, engine::Component)
public:
    engine::Ref<engine::GameObject> addMessageObj;
    engine::Ref<engine::GameObject> openDoorObj;
    engine::AnimationClip* actionAnimation = nullptr;
    std::string noteCode;
    std::string noteToRemove;

    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
