#pragma once
// The muzzle flash of one cutscene actor's gun: its mesh and its light,
// lit together by the cutscene's clip events.
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/record.h"

namespace korvane {

struct ActorMuzzle {
    engine::Ref<engine::MeshRenderer> muzzleRenderer;
    engine::Ref<engine::Light> muzzleLight;
};

KV_RECORD(ActorMuzzle) {
    r.Field("muzzleRenderer", &ActorMuzzle::muzzleRenderer).Field("muzzleLight", &ActorMuzzle::muzzleLight);
}

}  // namespace korvane
