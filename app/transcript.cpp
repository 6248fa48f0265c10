/*
 * Writes a running account of the game by watching it from outside. Two sources report at once,
 * the log sink and the send hook, which the constructor installs and the destructor removes. The
 * rest comes from AfterFrame, which compares the current state with the values remembered from the
 * previous look and prints the differences. A scene load clears that memory, and the start of the
 * level is described one call later. Counts are gathered along the way for the summary that Close
 * prints.
 */
#include "app/transcript.h"

#include <fmt/format.h>

#include "arena/arena_store.h"
#include "core/level_control.h"
#include "core/scene_params.h"
#include "enemies/enemy_messages.h"
#include "engine/anim/animation.h"
#include "engine/base/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "interface/in_game_gui.h"
#include "levels/cell_door.h"
#include "player/player_damage_reciever.h"
#include "player/player_messages.h"
#include "player/weapon_controller.h"

namespace korvane::app {

namespace {

// Empty slots are skipped. AfterFrame compares this text between frames, so a change of slot order
// shows as a change as well.
std::string WeaponNames(const WeaponController& weapons) {
    std::string out;
    for (const auto& slot : weapons.weapons) {
        if (!slot) continue;
        if (!out.empty()) out += ", ";
        out += slot->gameObject()->name();
    }
    return out.empty() ? "none" : out;
}

// A HUD text as the player sees it: empty while its widget is hidden or absent.
std::string Shown(const engine::Ref<engine::Text>& widget) {
    const engine::Text* text = widget.get();
    return text && text->gameObject()->activeInHierarchy() ? text->text() : std::string();
}

// Reports a change of a shown value, and nothing the first time it is seen.
template <class T>
bool Changed(std::optional<T>& last, const T& now) {
    // An empty `last` takes the value silently. Resetting the optionals in SceneLoaded therefore
    // keeps a new scene's first values from being reported as changes.
    const bool changed = last && *last != now;
    last = now;
    return changed;
}

// What a cell door's clip player last started: "opens", "shuts" or nothing.
std::string DoorMove(const CellDoor& door) {
    const auto* clips = door.GetComponentInChildren<engine::Animation>();
    if (!clips) return {};
    const engine::AnimationState* open = clips->GetState(engine::Name("CellDoorOpen"));
    const engine::AnimationState* shut = clips->GetState(engine::Name("CellDoorClose"));
    // The added 1 lets an enabled clip at weight 0 still beat a disabled one. In a blend with open
    // at 0.3 and shut at 0.7 the scores are 1.3 and 1.7, so the door "shuts"; a tie, such as both
    // disabled, gives no move.
    const float openWeight = open && open->enabled() ? open->weight() + 1 : 0;
    const float shutWeight = shut && shut->enabled() ? shut->weight() + 1 : 0;
    if (openWeight == shutWeight) return {};
    return openWeight > shutWeight ? "opens" : "shuts";
}

}  // namespace

// Sink and hook both hold `this`, so the object has to stay at one address while it lives; that is
// why copying is deleted.
Transcript::Transcript(Out out, bool forwardLog) : out_(std::move(out)), forwardLog_(forwardLog) {
    previousSink_ = engine::Log::SetSink([this](const engine::LogEntry& e) { OnLog(e); });
    engine::SetSendHook(&Transcript::OnSend, this);
}

// The hook is cleared, not put back to an earlier one, whereas the log gets its former sink again.
Transcript::~Transcript() {
    engine::SetSendHook(nullptr, nullptr);
    engine::Log::SetSink(previousSink_);
}

// The time is padded to eight characters with two decimals: 12.5 s gives "   12.50 " before the
// text.
void Transcript::Line(const std::string& text) { out_(fmt::format("{:8.2f} {}", engine::Time::timeAsDouble(), text)); }

void Transcript::OnLog(const engine::LogEntry& e) {
    Line(fmt::format("[{}] {}", engine::LogLevelName(e.level), e.text));
    if (forwardLog_ && previousSink_) previousSink_(e);
}

// Static because the hook is a plain function with a pointer; `self` is the Transcript passed at
// registration. It runs during the send, so its lines can come before those AfterFrame writes for
// the same frame.
void Transcript::OnSend(const engine::SendRecord& record, void* self) {
    auto* t = static_cast<Transcript*>(self);
    if (!record.target) return;
    // A shot reaches a body through one of its hit boxes; the body is the hit one.
    const engine::GameObject* body = record.target->transform()->root()->gameObject();
    // Every send of this message counts, so hits on the player are part of the same total as hits
    // on others.
    if (record.name == kGetDamage.name()) {
        ++t->counts_.hits;
        t->Line(body->CompareTag("Player") ? std::string("the player was hit")
                                           : fmt::format("hit: {} in the {}", body->name(), record.target->name()));
    } else if (record.name == kKillMain.name()) {
        ++t->counts_.kills;
        t->Line(fmt::format("killed: {}", body->name()));
    }
}

void Transcript::SceneLoaded() {
    ++counts_.scenes;
    // Must be read before save_ is replaced below, while it still holds the last save seen before
    // this load.
    const bool hadSave = save_ && !save_->empty();
    Line(fmt::format("scene {} \"{}\" loaded", engine::SceneManager::GetActiveSceneBuildIndex(),
                     engine::SceneManager::GetActiveSceneName()));
    // Cleared first, so a scene without "_global" leaves both empty and AfterFrame skips the
    // checks that need them.
    level_ = nullptr;
    gui_ = nullptr;
    if (auto* global = engine::GameObject::Find("_global")) {
        level_ = global->GetComponent<LevelControl>();
        gui_ = global->GetComponent<InGameGUI>();
    }
    sector_.reset();
    health_.reset();
    grenades_.reset();
    healthPack_.reset();
    stock_.reset();
    ammo_.reset();
    grenadeText_.reset();
    weapons_.reset();
    logBar_.reset();
    messageBar_.reset();
    dead_ = false;
    banner_.reset();
    arenaLog_.reset();
    cash_.reset();
    storeOpen_.reset();
    cellDoors_.clear();
    // The empty string stands for "no move seen yet", so a door's first move is reported.
    for (CellDoor* door : engine::CurrentScene().FindObjectsOfType<CellDoor>(true))
        cellDoors_.emplace_back(door, std::string());
    LevelControl* level = level_.get();
    saveKey_ = level ? level->currentLevelCodename + SceneParams::kSaveKeySuffix : std::string();
    // A save that already exists becomes the starting value and isn't announced as a new one. A
    // scene without a LevelControl has no key, which turns save watching off.
    save_ = saveKey_.empty() ? std::nullopt : std::optional(engine::Prefs::GetString(saveKey_));
    startPending_ = hadSave ? StartKind::Restored : StartKind::Started;
}

// Clears the pending mark before anything else, so it is tried once per load. A scene without a
// level, player weapons or player damage, such as a menu, gets no start line and adds no restore.
void Transcript::ReportStart() {
    const bool restored = startPending_ == StartKind::Restored;
    startPending_ = StartKind::None;
    const LevelControl* level = level_.get();
    const WeaponController* weapons = LevelControl::playerWeapon.get();
    const PlayerDamageReciever* damage = LevelControl::playerDamage.get();
    if (!level || !weapons || !damage) return;
    const InGameGUI* gui = gui_.get();
    Line(fmt::format("{}: sector {}, health {:.0f}, weapons {}, ammunition {}, grenades {}",
                     restored ? "restored" : "started", level->currentSector, damage->health, WeaponNames(*weapons),
                     gui ? Shown(gui->weaponIconTextGui) : std::string("not shown"), weapons->grenades));
    if (restored) ++counts_.restores;
}

void Transcript::AfterFrame() {
    // Comparing the number of loads, not the scene's name, also catches a reload of the same
    // scene. Several loads between two calls are reported as one.
    const size_t loads = engine::SceneManager::loadsMade().size();
    if (loads != loadsSeen_) {
        loadsSeen_ = loads;
        SceneLoaded();
        return;  // the scene's start steps run with the next frame
    }
    if (startPending_ != StartKind::None) ReportStart();
    if (LevelControl* level = level_.get()) {
        // Kept before Changed overwrites the old value, which the line needs for "from".
        const int from = sector_.value_or(level->currentSector);
        if (Changed(sector_, level->currentSector)) {
            ++counts_.sectorSwitches;
            Line(fmt::format("sector {} -> {}", from, level->currentSector));
        }
    }
    if (const PlayerDamageReciever* damage = LevelControl::playerDamage.get()) {
        // Only the step from alive to dead counts; dead_ then follows the flag, so a later death
        // is counted again.
        if (damage->dead && !dead_) {
            ++counts_.deaths;
            Line("the player died");
        }
        dead_ = damage->dead;
    }
    if (const WeaponController* weapons = LevelControl::playerWeapon.get()) {
        // Only a rise is a pickup: 2 to 3 is reported, 3 to 2 is just remembered.
        const int before = grenades_.value_or(weapons->grenades);
        if (Changed(grenades_, weapons->grenades) && *grenades_ > before) {
            ++counts_.pickups;
            Line("picked up a grenade");
        }
        // The five kinds are added up, so one frame gives at most one line: from 40 to 70 in total
        // reads "picked up 30 rounds". With no earlier value, value_or makes both sides equal, so
        // *stock_ is read only when it is set.
        const int stock = weapons->mm42 + weapons->shells + weapons->bullets + weapons->arrows + weapons->subGrenades;
        if (stock > stock_.value_or(stock)) {
            ++counts_.pickups;
            Line(fmt::format("{} {} rounds", ArenaStore::storeIsOpened ? "bought" : "picked up", stock - *stock_));
        }
        stock_ = stock;
        const std::string shownBefore = weapons_.value_or("");
        if (Changed(weapons_, WeaponNames(*weapons))) {
            // A longer list is taken as a weapon gained; any other change is printed without being
            // counted.
            if (weapons_->size() > shownBefore.size()) ++counts_.pickups;
            Line(fmt::format("weapons: {}", *weapons_));
        }
        if (Changed(healthPack_, weapons->gotHealthPack)) {
            if (*healthPack_ == 1) ++counts_.pickups;
            Line(*healthPack_ == 1 ? "picked up a health pack" : "health pack used");
        }
    }
    if (const InGameGUI* gui = gui_.get()) {
        if (Changed(health_, Shown(gui->healthTextGui))) Line(fmt::format("HUD health: {}", *health_));
        if (Changed(ammo_, Shown(gui->weaponIconTextGui))) Line(fmt::format("HUD ammunition: {}", *ammo_));
        if (Changed(grenadeText_, Shown(gui->grenadeIconTextGui)))
            Line(fmt::format("HUD grenades: {}", grenadeText_->empty() ? "hidden" : *grenadeText_));
        // Changed comes first in the condition so that a bar going blank is remembered too. The
        // same message shown again afterwards is then a change and gets its own line.
        if (Changed(logBar_, Shown(gui->logMessageGui)) && !logBar_->empty())
            Line(fmt::format("log bar: {}", *logBar_));
        if (Changed(messageBar_, Shown(gui->messageTextGui)) && !messageBar_->empty())
            Line(fmt::format("message bar: {}", *messageBar_));
    }
    if (SceneParams::arenaStatus) ReportArena();
    if (!saveKey_.empty()) {
        const std::string save = engine::Prefs::GetString(saveKey_);
        // An emptied save is remembered but not reported.
        if (Changed(save_, save) && !save.empty()) {
            ++counts_.saves;
            Line(fmt::format("saved {}: {}", saveKey_, save));
        }
    }
}

// Called from AfterFrame only while the arena status is set, and uses the same remembered values.
void Transcript::ReportArena() {
    const engine::Text* banner = InGameGUI::waveMessage.get();
    if (Changed(banner_, banner ? Shown(InGameGUI::waveMessage) : std::string()) && !banner_->empty())
        Line(fmt::format("wave banner: {}", *banner_));
    // The log takes its slots in turn: a new line is a new slot or a new text.
    std::string logLine;
    // lastMessage is one above the slot's index: 3 means slot 2, and 0 gives -1, which the range
    // check turns into an empty line.
    const int slot = InGameGUI::lastMessage - 1;
    if (slot >= 0 && slot < static_cast<int>(InGameGUI::mesAnimations.size()))
        if (const engine::Animation* a = InGameGUI::mesAnimations[static_cast<size_t>(slot)].get())
            if (const auto* text = a->GetComponentInChildren<engine::Text>(true))
                logLine = fmt::format("{}:{}", slot, text->text());
    // The slot number is part of the compared text, so "1:x" followed by "2:x" counts as a new
    // line although the words are the same. Only the part after the first colon is printed, and
    // colons in the message itself survive.
    if (Changed(arenaLog_, logLine) && !logLine.empty())
        Line(fmt::format("arena log: {}", logLine.substr(logLine.find(':') + 1)));
    if (Changed(cash_, Shown(InGameGUI::cacheText))) Line(fmt::format("cash: {}", *cash_));
    if (Changed(storeOpen_, ArenaStore::storeIsOpened)) Line(*storeOpen_ ? "store opened" : "store closed");
    for (auto& [door, last] : cellDoors_) {
        const CellDoor* d = door.get();
        // A door can be destroyed while the scene runs; its entry stays in the list and is passed
        // over.
        if (!d) continue;
        // A clip that ran out leaves the door where it went: only a new way counts.
        const std::string move = DoorMove(*d);
        if (move.empty() || move == last) continue;
        Line(fmt::format("cell door {} {}", d->gameObject()->name(), move));
        last = move;
    }
}

// Only reads and prints, so it has to be called while the game clock still holds the run's time.
void Transcript::Close(double realSeconds) {
    const double game = engine::Time::timeAsDouble();
    Line(
        fmt::format("summary: {} frames, {} scene loads, {} sector switches, {} pickups, {} hits, {} kills, "
                    "{} saves, {} deaths, {} restores",
                    engine::Time::frameCount(), counts_.scenes, counts_.sectorSwitches, counts_.pickups, counts_.hits,
                    counts_.kills, counts_.saves, counts_.deaths, counts_.restores));
    // Goes to out_ directly and so carries no time stamp. 60 s of game time in 0.5 s gives 120.0;
    // a real time of zero prints 0.0 instead of dividing.
    out_(fmt::format("simulated seconds per real second: {:.1f}", realSeconds > 0 ? game / realSeconds : 0.0));
}

}  // namespace korvane::app
