#pragma once
// A crate that bursts open at the sixth hit (shots through its "DamRec" hit
// box or explosions; hits count, not damage) and shows the loot inside.
#include "core/damage_params.h"
#include "engine/anim/animation.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"
#include "player/player_messages.h"

namespace korvane {

class AmmoBox : public engine::Component {
    KV_COMPONENT(AmmoBox, engine::Component)
public:
    static constexpr int kHitsToOpen = 6;
    static constexpr float kSparksHeight = 0.5f;
    static constexpr float kSparksLife = 1;
    static constexpr float kSmokeLife = 2;

    engine::Template* sparks = nullptr;
    engine::Template* smoke = nullptr;
    engine::Ref<engine::Animation> boxAnimation;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<engine::Collider> triggerCollider;
    engine::Ref<engine::NavMeshObstacle> navOb;
    int damageDone = 0;
    engine::Ref<engine::GameObject> objLight;
    bool showObjectLight = false;
    engine::Ref<engine::GameObject> toSpawn;
    bool opened = false;

    void Awake() override;
    virtual void GetDamage(const DamageParams& damage);
    virtual void KillBox();
};

}  // namespace korvane
