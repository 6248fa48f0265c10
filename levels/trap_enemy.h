#pragma once
// The body of a bear trap: any hit (a shot through its "DamRec" hit box, an
// explosion) springs it harmlessly and removes it 10 s later.
#include "core/damage_params.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"
#include "player/player_messages.h"

namespace korvane {

class TrapEnemy : public engine::Component {
    KV_COMPONENT(TrapEnemy, engine::Component)
public:
    static constexpr float kSparksLife = 1;
    static constexpr float kRemoveAfter = 10;

    engine::Template* sparks = nullptr;
    engine::Ref<engine::Animation> trapAnimation;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<engine::Collider> triggerCollider;
    engine::Ref<engine::AudioSource> trapAudio;

    virtual void GetDamage(const DamageParams& damage);
    virtual void KillTrap();
};

}  // namespace korvane
