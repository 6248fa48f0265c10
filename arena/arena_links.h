#pragma once
// Where arena progression reaches the in-game interface, which plugs in
// here when it is made; until then a call goes nowhere and a translation is
// the code itself.
#include <functional>
#include <string>

namespace korvane {

struct ArenaLinks {
    // InGameGUI: the arena message line, the cash and experience panel, the
    // wave banner (kind 1 is the level-up style), the enemies-left text and
    // the general text look-up.
    std::function<void(const std::string& text)> arenaMessage;
    std::function<void()> updateArenaStats;
    std::function<void(const std::string& text, int kind)> makeWaveMessage;
    std::function<void(const std::string& text)> enemyLeftText;
    std::function<std::string(const std::string& code)> translate;

    static ArenaLinks& Get();

    void ArenaMessage(const std::string& text) const {
        if (arenaMessage) arenaMessage(text);
    }
    void UpdateArenaStats() const {
        if (updateArenaStats) updateArenaStats();
    }
    void MakeWaveMessage(const std::string& text, int kind) const {
        if (makeWaveMessage) makeWaveMessage(text, kind);
    }
    void EnemyLeftText(const std::string& text) const {
        if (enemyLeftText) enemyLeftText(text);
    }
    std::string Translate(const std::string& code) const { return translate ? translate(code) : code; }
};

}  // namespace korvane
