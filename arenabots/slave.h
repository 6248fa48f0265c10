#pragma once
// The plainest arena bot: the base's behaviour with its own template data.
#include "arenabots/arena_bot.h"

namespace korvane {

class Slave : public ArenaBot {
    KV_COMPONENT(Slave, ArenaBot)
};

}  // namespace korvane
