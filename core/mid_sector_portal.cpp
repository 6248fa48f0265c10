/*
 * Moves the level on when a collider of the player enters the trigger. OnTriggerEnter filters by
 * layer, leaves the work of a change to SwitchSector if the level is not yet in nextSector, then
 * sets the spawning and the doors. The sector number held by LevelControl is the shared state that
 * tells a change from a repeated entry. Start has to find LevelControl first, since OnTriggerEnter
 * gives up without it. The three door methods are registered as messages and leave the sector
 * number alone.
 */
#include "core/mid_sector_portal.h"

#include "arena/arena_store.h"
#include "core/core_messages.h"
#include "core/level_control.h"
#include "core/scene_params.h"
#include "engine/base/log.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_codec.h"
#include "interface/in_game_gui.h"
#include "interface/note_helper.h"
#include "levels/sector_door.h"

namespace korvane {

using engine::GameObject;

namespace {
constexpr const char* kGlobalObject = "_global";
}  // namespace

// The wave generator opens and shuts the doors of an arena's portals.
KV_REGISTER(MidSectorPortal) {
    t.Field("nextSector", &MidSectorPortal::nextSector)
        .Field("prevSectorDoor", &MidSectorPortal::prevSectorDoor)
        .Field("nextSectorDoor", &MidSectorPortal::nextSectorDoor)
        .Field("nextSectorSpawnDelay", &MidSectorPortal::nextSectorSpawnDelay)
        .Field("sectorSpawnMethod", &MidSectorPortal::sectorSpawnMethod)
        .Field("searchForFurtherSpawner", &MidSectorPortal::searchForFurtherSpawner)
        .Method(kOpenPortalDoor, &MidSectorPortal::OpenPortalDoor)
        .Method(kClosePortalDoor, &MidSectorPortal::ClosePortalDoor)
        .Method(kCloseExitPortalDoor, &MidSectorPortal::CloseExitPortalDoor);
}

void MidSectorPortal::Start() {
    GameObject* global = GameObject::Find(kGlobalObject);
    levelControl = global ? global->GetComponent<LevelControl>() : nullptr;
    KV_WARN_IF(!levelControl, "portal {} finds no LevelControl on {}", name(), kGlobalObject);
}

void MidSectorPortal::OnTriggerEnter(engine::Collider* other) {
    // The layer is read from the root of the hierarchy, so a collider on a child object counts as
    // its owner.
    if (!other || other->transform()->root()->gameObject()->layer() != kPlayerLayer) return;
    LevelControl* level = levelControl.get();
    KV_FAIL_IF(!level, , "portal {} has no level controller", name());
    // Once currentSector equals nextSector, another entry neither generates enemies nor saves
    // again.
    if (nextSector != level->currentSector) SwitchSector(other);
    level->ConfigureSpawnMethod(sectorSpawnMethod, static_cast<float>(nextSectorSpawnDelay), searchForFurtherSpawner);
    if (SectorDoor* door = nextSectorDoor.get()) door->OpenSectorDoor();
    if (SectorDoor* door = prevSectorDoor.get()) door->CloseDoorFast();
}

void MidSectorPortal::SwitchSector(engine::Collider* other) {
    // Dereferenced without a test because OnTriggerEnter has already checked it.
    LevelControl& level = *levelControl;
    NoteHelper::RemoveAllNotes();
    if (SectorDoor* door = prevSectorDoor.get()) door->CloseDoorFast();
    if (SectorDoor* door = nextSectorDoor.get()) door->OpenSectorDoor();
    // DestroyLastSector runs while currentSector still holds the old number; the reveal, the
    // variables and the enemies follow the assignment and see the new one.
    level.DestroyLastSector();
    level.currentSector = nextSector;
    level.RevealCurrentSector();
    level.AssignCurrentSectorVariables();
    level.GenerateEnemies();
    // An arena level ends here: it fetches the support bot and writes no checkpoint.
    if (SceneParams::arenaStatus) {
        BringSupportBot(other);
        return;
    }
    level.SaveLevelData();
    InGameGUI* gui = LevelControl::gameGui.get();
    // The save is done by now, so a missing GUI costs only the message.
    KV_FAIL_IF(!gui, , "no InGameGUI to show the checkpoint message");
    gui->LogMessage(gui->GetMenuTranslatedString(kSavedText), kSavedMessageSeconds, true);
}

void MidSectorPortal::BringSupportBot(engine::Collider* other) {
    GameObject* bot = ArenaStore::supportGO.get();
    // Having no support bot is a normal case and is not logged.
    if (!bot) return;
    auto* agent = bot->GetComponent<engine::NavMeshAgent>();
    KV_FAIL_IF(!agent, , "the support bot {} has no navigation agent", bot->name());
    // One metre behind whoever came through.
    agent->SetEnabled(false);
    // Moved while the agent is off. Someone at (4, 0, 7) facing +z puts the bot at (4, 0, 6).
    agent->transform()->SetPosition(other->transform()->position() - other->transform()->forward());
    agent->SetEnabled(true);
}

void MidSectorPortal::OpenPortalDoor() {
    // A door left unset is an error here, where the call is about that one door; OnTriggerEnter
    // just skips it.
    KV_FAIL_IF(!prevSectorDoor, , "portal {} has no previous-sector door", name());
    prevSectorDoor->OpenSectorDoor();
}

void MidSectorPortal::ClosePortalDoor() {
    KV_FAIL_IF(!prevSectorDoor, , "portal {} has no previous-sector door", name());
    prevSectorDoor->CloseDoorFast();
}

void MidSectorPortal::CloseExitPortalDoor() {
    KV_FAIL_IF(!nextSectorDoor, , "portal {} has no next-sector door", name());
    nextSectorDoor->CloseDoorFast();
}

}  // namespace korvane
