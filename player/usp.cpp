#include "player/usp.h"

namespace korvane {

KV_REGISTER(USP) {}

}  // namespace korvane
