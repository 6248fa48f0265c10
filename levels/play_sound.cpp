/*
 * Registers its method under a message name, so it can be called by name, and plays the linked
 * source on each call.
 */
#include "levels/play_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"

namespace korvane {

KV_REGISTER(PlaySound) { t.Field("ssrc", &PlaySound::ssrc).Method(kPlayThisSound, &PlaySound::PlayThisSound); }

void PlaySound::PlayThisSound() {
    engine::AudioSource* source = ssrc.TryGet();
    KV_FAIL_IF(!source, , "PlaySound {} has no audio source", name());
    source->Play();
}

}  // namespace korvane
