#pragma once
// A sound that an animation plays through its clip event.
#include "engine/scene/component.h"
#include "levels/trigger_messages.h"

namespace engine {
class AudioSource;
}

namespace korvane {

class PlaySound : public engine::Component {
    KV_COMPONENT(PlaySound, engine::Component)
public:
    engine::Ref<engine::AudioSource> ssrc;

    virtual void PlayThisSound();
};

}  // namespace korvane
