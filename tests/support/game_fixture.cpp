/*
 * Registers the counter's Renew method as handler of the kRenew message.
 */
#include "support/game_fixture.h"

#include "core/core_messages.h"

namespace kvtest {

KV_REGISTER(RenewCounter) { t.Method(korvane::kRenew, &RenewCounter::Renew); }

}  // namespace kvtest
