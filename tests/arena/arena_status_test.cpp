/*
 * Exercises the arena's static match state: splitting the sector matrix starts a match and
 * supplies the table of doors, clearing a sector moves the highest one won, and kills drive the
 * enemies-left text through a callback.
 */
#include <string>

#include "arena/arena_links.h"
#include "arena/arena_status.h"
#include "arena/assault_wave_generator.h"
#include "arena/exp.h"
#include "support/game_fixture.h"

namespace {

using namespace engine;
using korvane::ArenaLinks;
using korvane::ArenaStatus;
using korvane::AssaultWaveGenerator;

class ArenaStatusTest : public kvtest::GameTest {};

TEST_F(ArenaStatusTest, ANewMatchStartsAtWaveOneWithNothingClearedAndKeepsTheLevel) {
    korvane::Exp::currentLvl = 2;
    korvane::Exp::currentExp = 40;
    for (bool wonLastMatch : {true, false}) {
        ArenaStatus::arenaCurrentWave = wonLastMatch ? 5 : 3;
        ArenaStatus::lastSectorCleared = wonLastMatch ? 4 : 2;
        ArenaStatus::waveInProgress = true;  // a lost match ends mid-wave; a won one leaves it set too
        ArenaStatus::arenaMatrix = "1:2\n0:2\n";
        ArenaStatus::SplitArenaMatrix();
        EXPECT_EQ(ArenaStatus::arenaCurrentWave, 1);
        EXPECT_EQ(ArenaStatus::lastSectorCleared, 0);
        EXPECT_FALSE(ArenaStatus::waveInProgress);
        // The closing newline counts: "1:2", "0:2" and an empty last line make three.
        EXPECT_EQ(ArenaStatus::sectorMatrixString.size(), 3u);
    }
    EXPECT_EQ(korvane::Exp::currentLvl, 2);
    EXPECT_EQ(korvane::Exp::currentExp, 40.0f);
}

TEST_F(ArenaStatusTest, TheSectorMatrixSaysWhichDoorOpensNext) {
    ArenaStatus::arenaMatrix = "1:2:0\n0:2:3\n0:x";
    ArenaStatus::SplitArenaMatrix();
    EXPECT_EQ(ArenaStatus::GetNextSector(1, 2), 3);
    EXPECT_EQ(ArenaStatus::GetNextSector(0, 0), 1);
    struct Case {
        int lastCleared, current;
        const char* error;
    };
    const Case bad[] = {
        {3, 0, "no line 3"}, {-1, 0, "no line -1"}, {1, 3, "has no sector 3"}, {2, 1, "names no sector at 1"}};
    for (const Case& c : bad) {
        EXPECT_EQ(ArenaStatus::GetNextSector(c.lastCleared, c.current), -1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << log.Dump();
    }

    ArenaStatus::arenaMatrix.reset();
    // Splitting an absent matrix also drops the lines of the previous one, so the lookup below
    // fails where it gave 1 before.
    ArenaStatus::SplitArenaMatrix();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the arena has no sector matrix"));
    EXPECT_EQ(ArenaStatus::GetNextSector(0, 0), -1);
}

TEST_F(ArenaStatusTest, AClearedSectorOnlyRaisesTheHighestWon) {
    ArenaStatus::SectorCleared(3);
    ArenaStatus::SectorCleared(1);
    EXPECT_EQ(ArenaStatus::lastSectorCleared, 3);
}

TEST_F(ArenaStatusTest, TheEnemiesLeftTextStaysWithinNoughtAndNineNineNine) {
    std::string shown;
    ArenaLinks::Get().enemyLeftText = [&](const std::string& text) { shown = text; };
    AssaultWaveGenerator::enemiesOnWave = 0;
    AssaultWaveGenerator::EnemyKilled();
    // Only the text is clamped; the counter itself goes below zero.
    EXPECT_EQ(AssaultWaveGenerator::enemiesOnWave, -1);
    EXPECT_EQ(shown, "0");
    AssaultWaveGenerator::enemiesOnWave = 1200;
    AssaultWaveGenerator::UpdateEnemyCount();
    EXPECT_EQ(shown, "999");
    AssaultWaveGenerator::enemiesOnWave = 5;
    AssaultWaveGenerator::EnemyKilled();
    EXPECT_EQ(shown, "4");
}

}  // namespace
