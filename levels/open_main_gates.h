#pragma once
// The switch of the main gates: without the key card it only posts a note
// (once); with it, it opens the gates and goes away.
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "levels/machine_messages.h"
#include "player/player_messages.h"

namespace korvane {

class OpenMainGates : public engine::Component {
    KV_COMPONENT(OpenMainGates, engine::Component)
public:
    engine::AnimationClip* actionAnimation = nullptr;
    engine::Ref<engine::GameObject> gates;
    bool needCard = false;
    std::string cardMessage;
    bool messageSent = false;

    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
    virtual void CardRequest();
    virtual void Unlock();
};

}  // namespace korvane
