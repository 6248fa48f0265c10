#pragma once
// The big gate between two sectors. Checkpoint portals, gate triggers, door
// unlockers and level switches open and shut it; opening may show the gate
// through a door camera for `cameraTime` whole seconds, while the player can
// neither move nor look around. The gate keeps no state of its own: what it
// shows is its clip player's current clip.
#include "core/timer.h"
#include "engine/anim/animation.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "levels/levels_messages.h"

namespace korvane {

class PlayerStateMachine;

class SectorDoor : public engine::Component {
    KV_COMPONENT(SectorDoor, engine::Component)
public:
    engine::Ref<engine::Animation> thisAnimation;
    engine::Ref<engine::Camera> doorCamera;
    engine::Ref<engine::Camera> playerCamera;
    bool showingCamera = false;
    Timer cameraTimer;
    engine::Ref<PlayerStateMachine> playerStateMachine;
    int cameraTime = 0;  // 0: the opening clip's length in whole seconds
    bool autoOpen = false;

    void Start() override;
    void Update() override;
    virtual void OpenSectorDoor();
    virtual void CloseDoorFast();
    virtual void ShowDoorCamera();
    virtual void CheckCamera();
    virtual void FindPlayerAndCamera();

private:
    void FindPlayerCamera();
    void CrossFadeNow(engine::Name state);
};

}  // namespace korvane
