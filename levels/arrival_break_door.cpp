/*
 * The player's entry sets off a fixed chain: door clip, dust, enemies, then the ambush. A missing
 * door or ambush only gives a warning, and the remaining steps still run. Other bodies are
 * ignored.
 */
#include "levels/arrival_break_door.h"

#include "arena/ambush_generator.h"
#include "engine/anim/animation.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "levels/trigger_volume.h"

namespace korvane {

KV_REGISTER(ArrivalBreakDoor) {
    t.Field("spawners", &ArrivalBreakDoor::spawners)
        .Field("doorAnimation", &ArrivalBreakDoor::doorAnimation)
        .Field("doorParticles", &ArrivalBreakDoor::doorParticles)
        .Field("ambushGen", &ArrivalBreakDoor::ambushGen);
}

void ArrivalBreakDoor::OnTriggerEnter(engine::Collider* other) {
    if (!trigger_volume::IsPlayer(other)) return;
    engine::Animation* door = doorAnimation.TryGet();
    KV_WARN_IF(!door, "ArrivalBreakDoor {} has no door animation", name());
    if (door) door->Play();
    // The dust is placed at the door, so it needs both the door and its template; the spawned
    // object is removed after kParticlesSeconds.
    if (door && doorParticles) {
        engine::GameObject* dust = engine::Instantiate(doorParticles, door->transform()->position(), engine::kIdentity);
        if (dust) engine::Destroy(dust, kParticlesSeconds);
    }
    SimpleGeneration();
    AmbushGenerator* ambush = ambushGen.TryGet();
    KV_WARN_IF(!ambush, "ArrivalBreakDoor {} has no ambush to start", name());
    if (ambush) ambush->StartAction();
}

void ArrivalBreakDoor::SimpleGeneration() {
    trigger_volume::GenerateAtEach(spawners, *this);
    // No flag records that the door was used; switching the object off is what makes this happen
    // once.
    gameObject()->SetActive(false);
}

}  // namespace korvane
