#pragma once
// What a player of the headless game would notice, one line each, stamped
// with game time: scene loads, sector switches, the HUD's health, ammunition
// and grenades when they change, the log and message bars, pickups, hits,
// kills, saves, death and restore, and a closing summary (docs/cli.md).
// It only watches what the game shows anyway: messages, the interface's
// texts, the log and the store; the game itself prints nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/object.h"

namespace korvane {
class InGameGUI;
class LevelControl;
class CellDoor;
}  // namespace korvane

namespace engine {
struct SendRecord;
}

namespace korvane::app {

class Transcript {
public:
    using Out = std::function<void(const std::string&)>;
    // Sees every send and log line while it lives; with `forwardLog` the log
    // lines also go on to the sink that was set before.
    explicit Transcript(Out out, bool forwardLog = false);
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    // Compares what the game shows with the last frame.
    void AfterFrame();
    // The closing lines; the last one, the speed, differs from run to run.
    void Close(double realSeconds);

    struct Counts {
        int scenes = 0, sectorSwitches = 0, pickups = 0, hits = 0, kills = 0, saves = 0, deaths = 0, restores = 0;
    };
    const Counts& counts() const { return counts_; }

private:
    static void OnSend(const engine::SendRecord& record, void* self);
    void OnLog(const engine::LogEntry& entry);
    void Line(const std::string& text);
    void SceneLoaded();
    void ReportStart();
    void ReportArena();

    Out out_;
    engine::Log::Sink previousSink_;
    bool forwardLog_;
    Counts counts_;
    size_t loadsSeen_ = 0;
    engine::Ref<LevelControl> level_;
    engine::Ref<InGameGUI> gui_;
    std::string saveKey_;
    // What was shown last; nullopt before the first look.
    std::optional<int> sector_, grenades_, healthPack_, stock_;
    std::optional<std::string> health_, ammo_, grenadeText_, weapons_, logBar_, messageBar_, save_;
    bool dead_ = false;
    // The arena's banner, log line, cash, store and cell doors as last shown.
    std::optional<std::string> banner_, arenaLog_, cash_;
    std::optional<bool> storeOpen_;
    std::vector<std::pair<engine::Ref<CellDoor>, std::string>> cellDoors_;
    enum class StartKind { None, Started, Restored } startPending_ = StartKind::None;
};

}  // namespace korvane::app
