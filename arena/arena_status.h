#pragma once
// The current arena match, from the creation of an arena scene until it is
// left or reloaded: wave number, highest sector won, whether a sector wave
// runs, the wave's difficulty multipliers and the sector matrix. Static only.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/types.h"

namespace korvane {

class ArenaStatus {
public:
    static constexpr const char* kDifficultyKey = "Difficulty";
    static constexpr const char* kDiffTablePrefix = "Settings/ArenaDiffMult";
    static constexpr int kDefaultDifficulty = 1;

    static int arenaCurrentWave;
    static std::optional<std::string> arenaMatrix;  // set by the arena's scene parameters
    static std::vector<std::string> sectorMatrixString;
    static std::optional<std::string> diffMatrix;  // the table GetMultiplyers read last
    static std::vector<std::string> diffMatrixString;
    static int lastSectorCleared;
    static bool waveInProgress;

    static void SplitArenaMatrix();
    // x scales enemy health and every payment, y enemy damage. Read from the
    // table at every call, so it follows the wave and the stored difficulty.
    static engine::Vector2 GetMultiplyers();
    // The sector whose door opens next; -1, logged, when the matrix lacks the entry.
    static int GetNextSector(int lastCleared, int currentSec);
    static void SectorCleared(int sec);

    static void ResetStatics();
};

}  // namespace korvane
