#pragma once
// The small arena "Pit" (tests/data/scenes/arena.scene.json) loaded as the
// game loads a scene: its interface with the store terminal built from the
// game's own template, the player beside the usable terminal, a sector-pass
// lock with its cell door, and one thug that pays for its death.
#include <string>

#include "arena/arena_store.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "interface/in_game_gui.h"
#include "player/player_state_machine.h"
#include "player/weapon_controller.h"
#include "support/game_fixture.h"

namespace kvtest {

// What an arena enemy pays when it dies, until the arena enemies exist.
class ArenaBounty : public engine::Component {
    KV_COMPONENT(ArenaBounty, engine::Component)
public:
    float exp = 20;
    float credits = 15;
    void KillMain();
};

// A cell door that only counts how often it was opened.
class CountingCellDoor : public engine::Component {
    KV_COMPONENT(CountingCellDoor, engine::Component)
public:
    int opened = 0;
    void OpenDoor() { ++opened; }
};

class ArenaTest : public GameTest {
protected:
    static constexpr int kBuildIndex = 9;

    // Loads the arena and plays its first frame.
    void LoadArena();
    // A widget of the store terminal by its path under the terminal.
    template <class T>
    static T* Part(const std::string& path) {
        engine::GameObject* terminal = korvane::ArenaStore::arenaTerminal.TryGet();
        engine::Transform* t = terminal ? terminal->transform()->Find(path) : nullptr;
        return t ? t->GetComponent<T>() : nullptr;
    }
    // The player's tap on a terminal button; false when it did not click.
    static bool Tap(const std::string& path);
    static std::string TextOf(const std::string& path);

    korvane::InGameGUI* gui = nullptr;
    korvane::WeaponController* wc = nullptr;
    korvane::PlayerStateMachine* psm = nullptr;
    engine::GameObject* thug = nullptr;
    CountingCellDoor* door = nullptr;
};

}  // namespace kvtest
