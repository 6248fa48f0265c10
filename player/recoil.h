#pragma once
// The camera kick of one shot, handed unchanged to the camera rig's
// `ShakeCamera(force, time, returnNormalized, shakePart)`.
#include "engine/scene/record.h"

namespace korvane {

struct Recoil {
    float force = 6;             // pitch amplitude, in the rig's angle units
    float time = 0.3f;           // whole kick, s of game time
    float returnNormalized = 1;  // return amplitude as a fraction of force
    float shakePart = 0.2f;      // fraction of time spent kicking up
};

KV_RECORD(Recoil) {
    r.Field("force", &Recoil::force)
        .Field("time", &Recoil::time)
        .Field("returnNormalized", &Recoil::returnNormalized)
        .Field("shakePart", &Recoil::shakePart);
}

}  // namespace korvane
