/*
 * Switches the referenced collider back on in OnEnable, the counterpart of AssaultWaveGenerator
 * turning its own trigger off on entry; without a collider it only logs.
 */
#include "arena/arena_wave_activator.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"

namespace korvane {

KV_REGISTER(ArenaWaveActivator) { t.Field("waveGenerator", &ArenaWaveActivator::waveGenerator); }

void ArenaWaveActivator::OnEnable() {
    engine::Collider* trigger = waveGenerator.TryGet();
    KV_FAIL_IF(trigger == nullptr, , "'{}' has no wave trigger to re-arm", gameObject()->name());
    trigger->SetEnabled(true);
}

}  // namespace korvane
