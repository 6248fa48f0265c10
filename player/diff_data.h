#pragma once
// How hard the game is, by the stored "Difficulty" 0, 1 or 2: the factor on
// every hit the player takes, where regeneration stops, where critical mode
// ends, and how fast health comes back.
#include <array>

namespace korvane {

class DiffData {
public:
    static constexpr std::array<float, 3> damageMultiplyer{0.3f, 0.5f, 1.0f};
    static constexpr std::array<float, 3> restoreHealthUpon{50, 20, 20};
    static constexpr std::array<float, 3> critModeUpon{10, 20, 20};
    static constexpr std::array<float, 3> healthRestoreSpeed{2, 2, 1};

    static constexpr int kDefaultDifficulty = 1;
    // The stored difficulty as a row of the tables: absent or out of range reads 1.
    static int Difficulty();
};

}  // namespace korvane
