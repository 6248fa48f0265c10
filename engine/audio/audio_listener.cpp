#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/field_codec.h"

namespace engine {

namespace {

// A static of the whole run; the audio system sets it back to 1 at a reset.
float g_listenerVolume = 1.0f;

}  // namespace

// A camera carries one in scene data; it has no designer fields.
KV_REGISTER(AudioListener) {}

float AudioListener::volume() { return g_listenerVolume; }

void AudioListener::SetVolume(float volume) {
    if (!std::isfinite(volume)) return;
    g_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
