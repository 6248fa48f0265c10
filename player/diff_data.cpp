#include "player/diff_data.h"

#include "engine/base/log.h"
#include "engine/storage/key_value_store.h"

namespace korvane {

namespace {
constexpr const char* kDifficultyKey = "Difficulty";
}

int DiffData::Difficulty() {
    const int stored = engine::Prefs::GetInt(kDifficultyKey, kDefaultDifficulty);
    // The store outlives builds and can be edited: an unknown row is the normal one.
    const bool known = stored >= 0 && stored < static_cast<int>(damageMultiplyer.size());
    KV_WARN_IF(!known, "stored Difficulty {} is not 0, 1 or 2: playing at {}", stored, kDefaultDifficulty);
    return known ? stored : kDefaultDifficulty;
}

}  // namespace korvane
