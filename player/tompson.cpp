#include "player/tompson.h"

namespace korvane {

KV_REGISTER(Tompson) {}

}  // namespace korvane
