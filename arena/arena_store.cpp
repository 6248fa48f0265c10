#include "arena/arena_store.h"

#include "core/statics_reset.h"

namespace korvane {

namespace {
// The bot lives in the arena scene; the next visit's store makes its own.
const StaticsReset kStatics{&ArenaStore::ResetStatics, StaticsLife::Scene};
}  // namespace

engine::Ref<engine::GameObject> ArenaStore::supportGO;

void ArenaStore::ResetStatics() { supportGO = nullptr; }

}  // namespace korvane
