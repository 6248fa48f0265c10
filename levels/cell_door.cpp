/*
 * Turns door orders into cross-fades between an opening and a closing clip, played by an animation
 * component on the door or below it. The orders are bound to message names, and both clips go
 * through the one CrossFade helper.
 */
#include "levels/cell_door.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
const engine::Name kOpenClip{"CellDoorOpen"};
const engine::Name kCloseClip{"CellDoorClose"};
}  // namespace

KV_REGISTER(CellDoor) {
    t.Field("destinationSector", &CellDoor::destinationSector)
        .Method(kOpenDoor, &CellDoor::OpenDoor)
        .Method(kCloseDoor, &CellDoor::CloseDoor)
        .Method(kTurnPowerOn, &CellDoor::TurnPowerOn)
        .Method(kTurnPowerOff, &CellDoor::TurnPowerOff);
}

void CellDoor::Start() {
    thisAnimation = GetComponentInChildren<engine::Animation>();
    KV_WARN_IF(!thisAnimation, "cell door {} has no clip player", name());
}

// Looks the player up again while none is held, so an order does not depend on Start; if there is
// still none, the order does nothing.
void CellDoor::CrossFade(engine::Name state) {
    // A wave generator may open the door before the door's own start step.
    if (!thisAnimation) thisAnimation = GetComponentInChildren<engine::Animation>();
    if (engine::Animation* clips = thisAnimation.TryGet()) clips->CrossFade(state, kFade);
}

void CellDoor::OpenDoor() { CrossFade(kOpenClip); }

void CellDoor::CloseDoor() { CrossFade(kCloseClip); }

// Power coming on opens the door just as an open order does.
void CellDoor::TurnPowerOn() { OpenDoor(); }

}  // namespace korvane
