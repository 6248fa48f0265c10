#pragma once
// The lock of a hinged door, stored with the door.
#include <string>

#include "engine/scene/record.h"
#include "engine/ui/sprite.h"

namespace korvane {

struct LockedDoorParams {
    bool locked = false;
    bool sendObjective = false;       // touching the locked door adds the note `objCode`
    bool objectiveWasSent = false;    // not stored: false at every load
    bool removeUnlockMessage = true;  // the first entry into the unlocked door removes `objCode`
    engine::Sprite* objImage = nullptr;
    std::string objCode;
};

KV_RECORD(LockedDoorParams) {
    r.Field("locked", &LockedDoorParams::locked)
        .Field("sendObjective", &LockedDoorParams::sendObjective)
        .Field("removeUnlockMessage", &LockedDoorParams::removeUnlockMessage)
        .Field("objImage", &LockedDoorParams::objImage)
        .Field("objCode", &LockedDoorParams::objCode);
}

}  // namespace korvane
