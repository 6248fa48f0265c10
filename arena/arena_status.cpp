/*
 * Keeps the counters of the arena match and answers questions from two tables of colon-separated
 * lines. The sector matrix is split once by SplitArenaMatrix, so arenaMatrix must be set before
 * that call, and GetNextSector reads the result. The difficulty table is loaded anew at each
 * GetMultiplyers call. Bad data is logged and answered with a fallback: neutral multipliers or
 * sector -1.
 */
#include "arena/arena_status.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/statics_reset.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/resources/text_resources.h"
#include "engine/storage/key_value_store.h"

namespace korvane {

namespace {
// A table that cannot give the wave's multipliers leaves the wave unscaled.
const engine::Vector2 kNeutral{1.0f, 1.0f};

const StaticsReset kStatics{&ArenaStatus::ResetStatics, StaticsLife::Run};
}  // namespace

int ArenaStatus::arenaCurrentWave = 1;
std::optional<std::string> ArenaStatus::arenaMatrix;
std::vector<std::string> ArenaStatus::sectorMatrixString;
std::optional<std::string> ArenaStatus::diffMatrix;
std::vector<std::string> ArenaStatus::diffMatrixString;
int ArenaStatus::lastSectorCleared = 0;
bool ArenaStatus::waveInProgress = false;

void ArenaStatus::ResetStatics() {
    arenaCurrentWave = 1;
    arenaMatrix.reset();
    sectorMatrixString.clear();
    diffMatrix.reset();
    diffMatrixString.clear();
    lastSectorCleared = 0;
    waveInProgress = false;
}

// Starts the match's counters over as well as splitting the text. Without a matrix the list is
// left empty, so GetNextSector fails its range check and returns -1.
void ArenaStatus::SplitArenaMatrix() {
    arenaCurrentWave = 1;
    lastSectorCleared = 0;
    waveInProgress = false;
    if (!arenaMatrix) engine::Log::Error("the arena has no sector matrix: no sector door will open after a wave");
    sectorMatrixString = arenaMatrix ? engine::SplitLines(*arenaMatrix) : std::vector<std::string>{};
}

engine::Vector2 ArenaStatus::GetMultiplyers() {
    int d = engine::Prefs::GetInt(kDifficultyKey, kDefaultDifficulty);
    // A stored value outside 0 to 2, such as 7, falls back to the default instead of naming a
    // table by that number.
    if (d < 0 || d > 2) d = kDefaultDifficulty;
    const std::string name = kDiffTablePrefix + std::to_string(d);
    diffMatrix = engine::LoadText(name);
    diffMatrixString = diffMatrix ? engine::SplitLines(*diffMatrix) : std::vector<std::string>{};
    if (!diffMatrix) {
        engine::Log::ErrorOnce(fmt::format("no difficulty table {}: waves are not scaled", name));
        return kNeutral;
    }
    // The wave number is the line index, counted from 0, so wave 1 reads the table's second line.
    const int wave = arenaCurrentWave;
    if (wave < 0 || wave >= static_cast<int>(diffMatrixString.size())) {
        engine::Log::ErrorOnce(fmt::format("{} has no line for wave {}: it is not scaled", name, wave));
        return kNeutral;
    }
    const std::vector<std::string> f = engine::Split(diffMatrixString[wave], ':');
    // Field 0 is not read: the line "1:1.2:1.5" gives x = 1.2 and y = 1.5. A missing or unreadable
    // field makes the whole wave neutral, not just one axis.
    std::optional<float> x = f.size() > 1 ? engine::ParseFloat(f[1]) : std::nullopt;
    std::optional<float> y = f.size() > 2 ? engine::ParseFloat(f[2]) : std::nullopt;
    if (!x || !y) {
        engine::Log::ErrorOnce(
            fmt::format("{} line {} is malformed: \"{}\": the wave is not scaled", name, wave, diffMatrixString[wave]));
        return kNeutral;
    }
    return {*x, *y};
}

int ArenaStatus::GetNextSector(int lastCleared, int currentSec) {
    KV_FAIL_IF(lastCleared < 0 || lastCleared >= static_cast<int>(sectorMatrixString.size()), -1,
               "the sector matrix has no line {}", lastCleared);
    const std::vector<std::string> f = engine::Split(sectorMatrixString[lastCleared], ':');
    KV_FAIL_IF(currentSec < 0 || currentSec >= static_cast<int>(f.size()), -1,
               "line {} of the sector matrix has no sector {}", lastCleared, currentSec);
    const std::optional<int> next = engine::ParseInt(f[currentSec]);
    KV_FAIL_IF(!next, -1, "line {} of the sector matrix names no sector at {}: \"{}\"", lastCleared, currentSec,
               f[currentSec]);
    return *next;
}

// Winning a lower sector later does not take progress back: 4 stays 4 after sector 2 is cleared.
void ArenaStatus::SectorCleared(int sec) { lastSectorCleared = std::max(lastSectorCleared, sec); }

}  // namespace korvane
