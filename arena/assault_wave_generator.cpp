#include "arena/assault_wave_generator.h"

#include <algorithm>
#include <string>

#include "arena/arena_links.h"
#include "core/statics_reset.h"

namespace korvane {

namespace {
const StaticsReset kStatics{&AssaultWaveGenerator::ResetStatics, StaticsLife::Run};
}  // namespace

int AssaultWaveGenerator::enemiesOnWave = 0;

void AssaultWaveGenerator::ResetStatics() { enemiesOnWave = 0; }

void AssaultWaveGenerator::EnemyKilled() {
    enemiesOnWave -= 1;
    UpdateEnemyCount();
}

void AssaultWaveGenerator::UpdateEnemyCount() {
    ArenaLinks::Get().EnemyLeftText(std::to_string(std::clamp(enemiesOnWave, 0, kShownMax)));
}

}  // namespace korvane
