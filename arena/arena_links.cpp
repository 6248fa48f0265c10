/*
 * Holds the single ArenaLinks instance and replaces it with an empty one on the run reset.
 */
#include "arena/arena_links.h"

#include "core/statics_reset.h"

namespace korvane {

namespace {
void ResetLinks() { ArenaLinks::Get() = ArenaLinks{}; }
const StaticsReset kStatics{&ResetLinks, StaticsLife::Run};
}  // namespace

ArenaLinks& ArenaLinks::Get() {
    static ArenaLinks links;
    return links;
}

}  // namespace korvane
