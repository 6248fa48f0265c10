#pragma once
// The ear of the scene. Its volume is global: every source is heard at its own
// volume times this one (the stored "GlobalVolume").
#include "engine/scene/component.h"

namespace engine {

class AudioListener : public Component {
    KV_COMPONENT(AudioListener, Component)
public:
    // 0..1; 1 at program start and after an engine reset.
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace engine
