/*
 * Ties the damage and noise messages to the recorders' methods that store them.
 */
#include "support/held_weapon_fixture.h"

namespace kvtest {

KV_REGISTER(HitRecorder) { t.Method(korvane::kGetDamage, &HitRecorder::GetDamage); }
KV_REGISTER(NoiseRecorder) { t.Method(korvane::kHearSound, &NoiseRecorder::HearSound); }

}  // namespace kvtest
