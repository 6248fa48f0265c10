#include "levels/sector_door.h"

#include "engine/anim/animation.h"
#include "engine/scene/field_codec.h"

namespace korvane {

namespace {
const engine::Name kOpenClip{"BigDoorOpen"};
const engine::Name kCloseClip{"BigDoorClose"};
}  // namespace

KV_REGISTER(SectorDoor) {}

void SectorDoor::OpenSectorDoor() {
    if (auto* ani = GetComponent<engine::Animation>()) ani->CrossFade(kOpenClip, 0);
}

void SectorDoor::CloseDoorFast() {
    if (auto* ani = GetComponent<engine::Animation>()) ani->CrossFade(kCloseClip, 0);
}

}  // namespace korvane
