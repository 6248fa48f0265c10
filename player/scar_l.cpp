#include "player/scar_l.h"

namespace korvane {

KV_REGISTER(ScarL) {}

}  // namespace korvane
