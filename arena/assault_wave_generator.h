#pragma once
// The sector wave generator's enemies-left counter, which every arena enemy
// counts itself off on when it dies. The waves themselves come with the
// generator's own component.
namespace korvane {

class AssaultWaveGenerator {
public:
    static constexpr int kShownMax = 999;

    // Not kept from going below 0; only the text is limited.
    static int enemiesOnWave;

    static void EnemyKilled();
    static void UpdateEnemyCount();

    static void ResetStatics();
};

}  // namespace korvane
