#include "player/spas12.h"

namespace korvane {

KV_REGISTER(Spas12) {}

}  // namespace korvane
