#include "support/soldier_kinds_fixture.h"

#include "core/core_messages.h"  // the pools' base registers its messages from here, first
#include "engine/scene/field_codec.h"

namespace kvtest {

KV_REGISTER(DropRecorder) {}

}  // namespace kvtest
