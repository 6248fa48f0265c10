#include "player/pw_pistol.h"

namespace korvane {

KV_REGISTER(PWPistol) {}

}  // namespace korvane
