/*
 * Registers the probes' methods as handlers, so damage and noise messages get recorded.
 */
#include "support/enemy_fixture.h"

#include "player/player_messages.h"

namespace kvtest {

KV_REGISTER(DamageProbe) { t.Method(korvane::kGetDamage, &DamageProbe::GetDamage); }
KV_REGISTER(NoiseProbe) { t.Method(korvane::kHearSound, &NoiseProbe::HearSound); }

}  // namespace kvtest
