#pragma once
// The lock of a cell door that the player opens with the knife. It stands on
// the living bodies' layer so that the player's stab search takes it; a stab
// from either side opens the door half a second later.
#include "core/core_messages.h"
#include "enemies/enemy_messages.h"
#include "enemies/proto_enemy.h"
#include "engine/anim/animation_clip.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "levels/levels_messages.h"
#include "player/player_messages.h"

namespace korvane {

class CellDoor;

class CellDoorsKnife : public ProtoEnemy {
    KV_COMPONENT(CellDoorsKnife, ProtoEnemy)
public:
    static constexpr float kOpenDelay = 0.5f;

    engine::AnimationClip* pAni = nullptr;
    engine::Ref<CellDoor> cellDoorScript;

    engine::AnimationClip* ReturnBackstabAnimation() override { return pAni; }
    engine::AnimationClip* ReturnFrontstabAnimation() override { return pAni; }
    virtual void FrontStab(engine::Transform* stabber);
    virtual void BackStab(engine::Transform* stabber);
    virtual void OpenDoors();
};

}  // namespace korvane
