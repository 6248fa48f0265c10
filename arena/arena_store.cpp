#include "arena/arena_store.h"

#include "core/statics_reset.h"

namespace korvane {

namespace {
// The bot lives in the arena scene; the next visit's store makes its own.
const StaticsReset kStatics{&ArenaStore::ResetStatics, StaticsLife::Scene};
}  // namespace

engine::Ref<engine::GameObject> ArenaStore::supportGO;
bool ArenaStore::storeIsOpened = false;

void ArenaStore::ResetStatics() {
    supportGO = nullptr;
    storeIsOpened = false;
}

}  // namespace korvane
