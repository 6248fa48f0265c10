/*
 * Registers the recording weapon controller without binding message methods here.
 */
#include "support/player_fixture.h"

namespace kvtest {

KV_REGISTER(RecordingWeapons) {}

}  // namespace kvtest
