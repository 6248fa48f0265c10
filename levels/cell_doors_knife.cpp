/*
 * Lets a knife stab open a linked cell door after a short delay. Either stab schedules OpenDoors
 * by name, and OpenDoors passes the order to the door and retires the lock.
 */
#include "levels/cell_doors_knife.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "levels/cell_door.h"

namespace korvane {

KV_REGISTER(CellDoorsKnife) {
    t.Field("pAni", &CellDoorsKnife::pAni)
        .Field("cellDoorScript", &CellDoorsKnife::cellDoorScript)
        .Method(kFrontStab, &CellDoorsKnife::FrontStab)
        .Method(kBackStab, &CellDoorsKnife::BackStab)
        .Method(kOpenDoors, &CellDoorsKnife::OpenDoors);
}

void CellDoorsKnife::FrontStab(engine::Transform* /*stabber*/) { Invoke(kOpenDoors, kOpenDelay); }

void CellDoorsKnife::BackStab(engine::Transform* /*stabber*/) { Invoke(kOpenDoors, kOpenDelay); }

void CellDoorsKnife::OpenDoors() {
    if (CellDoor* door = cellDoorScript.TryGet()) door->OpenDoor();
    else engine::Log::Error("a knife lock has no cell door");
    // The lock goes inactive even when the door is missing, so the error is not repeated by
    // further stabs.
    gameObject()->SetActive(false);
}

}  // namespace korvane
