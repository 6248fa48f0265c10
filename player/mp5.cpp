#include "player/mp5.h"

namespace korvane {

KV_REGISTER(Mp5) {}

}  // namespace korvane
