#pragma once
// The key card of the main gates: taking it unlocks their switch.
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "levels/open_main_gates.h"
#include "player/player_messages.h"

namespace korvane {

class PickUpCard : public engine::Component {
    KV_COMPONENT(PickUpCard, engine::Component)
public:
    engine::AnimationClip* actionAnimation = nullptr;
    std::string removeMessage;
    engine::Ref<OpenMainGates> gateScript;

    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
