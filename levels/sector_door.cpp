/*
 * Plays the gate's opening and closing clips on request and, if a door camera is set, shows the
 * opening through it. OpenSectorDoor then calls ShowDoorCamera, which takes control from the
 * player, swaps the cameras and sets showingCamera. While that flag is set, Update polls
 * CheckCamera, which undoes all three once the time is up. Closing leaves the cameras alone.
 */
#include "levels/sector_door.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "player/player_state_machine.h"

namespace korvane {

namespace {
const engine::Name kOpenClip{"BigDoorOpen"};
const engine::Name kCloseClip{"BigDoorClose"};
}  // namespace

KV_REGISTER(SectorDoor) {
    t.Field("doorCamera", &SectorDoor::doorCamera)
        .Field("playerStateMachine", &SectorDoor::playerStateMachine)
        .Field("cameraTime", &SectorDoor::cameraTime)
        .Field("autoOpen", &SectorDoor::autoOpen)
        .Method(kOpenSectorDoor, &SectorDoor::OpenSectorDoor)
        .Method(kCloseDoorFast, &SectorDoor::CloseDoorFast);
}

void SectorDoor::Start() {
    // A gate without a clip player (a level's plain marker) opens and shuts nothing.
    thisAnimation = GetComponent<engine::Animation>();
    // Must stay ahead of the automatic opening: ShowDoorCamera restarts this timer, and a fresh
    // one assigned later would replace the running one.
    cameraTimer = Timer();
    if (autoOpen) OpenSectorDoor();
    // The cast drops the fraction: a clip of 3.8 s gives 3. It may follow the automatic opening
    // because cameraTime is first read in CheckCamera.
    if (cameraTime == 0 && thisAnimation) cameraTime = static_cast<int>(thisAnimation->State(kOpenClip).length());
}

void SectorDoor::Update() {
    if (showingCamera) CheckCamera();
}

void SectorDoor::CrossFadeNow(engine::Name state) {
    // Messages may come before the start step has taken the clip player.
    if (!thisAnimation) thisAnimation = GetComponent<engine::Animation>();
    // A fade of 0 switches to the clip at once, without blending.
    if (engine::Animation* clips = thisAnimation.TryGet()) clips->CrossFade(state, 0);
}

void SectorDoor::OpenSectorDoor() {
    CrossFadeNow(kOpenClip);
    if (doorCamera) ShowDoorCamera();
}

void SectorDoor::CloseDoorFast() { CrossFadeNow(kCloseClip); }

void SectorDoor::ShowDoorCamera() {
    if (!playerStateMachine) {
        FindPlayerAndCamera();
        engine::Log::Warning("Finding player in runtime. Better spawn player before this code starts");
    }
    // Covers a state machine already set in the scene, where the lookup above is skipped and the
    // camera is still unknown.
    if (!playerCamera) FindPlayerCamera();
    PlayerStateMachine* machine = playerStateMachine.TryGet();
    // Leaves before anything is switched: the gate has opened, but control and cameras stay as
    // they were.
    KV_FAIL_IF(machine == nullptr, , "sector door {} finds no player for its camera", name());
    machine->DisablePlayerAndCameraControl();
    // Opening again during the show starts the time over.
    cameraTimer.Reset();
    if (engine::Camera* own = playerCamera.TryGet()) own->SetEnabled(false);
    doorCamera->SetEnabled(true);
    showingCamera = true;
}

void SectorDoor::CheckCamera() {
    // With a cameraTime of 3, the view ends on the first update after more than 3 s.
    if (cameraTimer.Seconds() <= static_cast<float>(cameraTime)) return;
    if (engine::Camera* door = doorCamera.TryGet()) door->SetEnabled(false);
    if (engine::Camera* own = playerCamera.TryGet()) own->SetEnabled(true);
    if (PlayerStateMachine* machine = playerStateMachine.TryGet()) machine->EnablePlayerAndCameraControl();
    showingCamera = false;
}

void SectorDoor::FindPlayerAndCamera() {
    FindPlayerCamera();
    // Found by name, so the object must be called "Player" and carry the state machine itself;
    // otherwise the reference becomes null and ShowDoorCamera gives up.
    engine::GameObject* player = engine::GameObject::Find("Player");
    playerStateMachine = player ? player->GetComponent<PlayerStateMachine>() : nullptr;
}

void SectorDoor::FindPlayerCamera() {
    engine::GameObject* camera = engine::GameObject::Find("PlayerCamera");
    playerCamera = camera ? camera->GetComponent<engine::Camera>() : nullptr;
    KV_WARN_IF(!playerCamera, "sector door {} finds no \"PlayerCamera\"", name());
}

}  // namespace korvane
