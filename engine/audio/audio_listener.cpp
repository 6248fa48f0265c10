#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/field_codec.h"

namespace engine {

namespace {

float g_listenerVolume = 1.0f;

// The listener volume is a static of the whole run; tests start from 1.
class AudioListenerReset : public System {
public:
    void OnReset() override { g_listenerVolume = 1.0f; }
};
SystemRegistrar<AudioListenerReset> g_listenerReset{SystemRank::Audio};

}  // namespace

// A camera carries one in scene data; it has no designer fields.
KV_REGISTER(AudioListener) {}

float AudioListener::volume() { return g_listenerVolume; }

void AudioListener::SetVolume(float volume) {
    if (!std::isfinite(volume)) return;
    g_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
