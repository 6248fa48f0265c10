#include "player/double_gun.h"

namespace korvane {

KV_REGISTER(DoubleGun) {}

}  // namespace korvane
