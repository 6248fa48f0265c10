#pragma once
// The reinforcement step that the sector waves, the story ambushes and the
// timed survival mode share: a line of the spawn list brings back the first
// dead, waiting enemy of that key at a spawner, or else a new enemy of the
// key takes the place of the last dead, waiting enemy of another key, so the
// sector's enemy list keeps its length. The components differ only in the
// rules below.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/timer.h"
#include "engine/scene/transform.h"

namespace korvane {

class LevelControl;

namespace reinforcement {

// When "makeEnemyRun" goes to the enemy a reinforcement brings.
enum class Run {
    Never,
    AfterPlacing,  // a new one once it has taken its place in the list
    AfterMaking,   // a new one at once, before the one it replaces is destroyed
};

struct Rules {
    bool multiplyers = false;  // "ApplyMultiplyers" with the wave's row
    Run run = Run::Never;
};

// Makes the enemy of `key` at the spawner; none when no template exists.
using Generate = std::function<engine::Transform*(const std::string& key)>;

// Lines split on the line feed alone; empty lines and "\r" stay (a missing list is none).
std::vector<std::string> LoadList(const std::string& resource);

// The template look-up: the pools' cache, else "Prefabs/Enemies/<key>" with
// a warning, else a warning and nothing. With `reseatAgent` the agent is
// switched off while the enemy is put on the spawner, so it starts there.
engine::Transform* GenerateNewEnemy(const std::string& key, engine::Transform* spawner, bool reseatAgent);

// One reinforcement of `key` at `spawner`, with `rules`.
void Place(LevelControl& level, const std::string& key, engine::Transform* spawner, const Rules& rules,
           const Generate& generate);

// Every enemy of the sector's list is dead (true for an empty list, or with no level).
bool AllEnemiesAreDead(const LevelControl* level);

// The key of the list's next line for a reinforcement, `next` moving on; none,
// logged, once the list is used up.
std::optional<std::string> TakeLine(const std::vector<std::string>& list, int& next, std::string_view owner);
// The spawner at `index`; none for an index outside the list.
engine::Transform* SpawnerAt(const std::vector<engine::Ref<engine::Transform>>& spawners, int index);
// The spawners' turn moves on: back to 0 after the last.
void NextInTurn(int& last, std::size_t count);

// One frame of the pacing: once the list is used up, the end test at most
// every `spawnTime` seconds; then, for a death waiting on the level's respawn
// line, one reinforcement at most every `spawnTime` seconds. The end test
// restarts the timer first, so nothing is read past the list.
template <class Done, class End, class Reinforce>
void Pace(Timer& timer, float spawnTime, bool listUsedUp, int waiting, Done done, End end, Reinforce reinforce) {
    if (listUsedUp && timer.Seconds() > spawnTime) {
        timer.Reset();
        if (done()) end();
    }
    if (waiting > 0 && timer.Seconds() > spawnTime) {
        timer.Reset();
        reinforce();
    }
}

}  // namespace reinforcement
}  // namespace korvane
