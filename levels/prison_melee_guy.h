#pragma once
// A wounded prisoner lying on the floor: used, he sits up (after the level's
// enemies are cleared and, when set, a video); four hits kill him.
#include <string>

#include "core/damage_params.h"
#include "core/timer.h"
#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_data.h"
#include "levels/machine_messages.h"
#include "player/player_messages.h"

namespace korvane {

class LevelControl;

class PrisonMeleeGuy : public engine::Component {
    KV_COMPONENT(PrisonMeleeGuy, engine::Component)
public:
    static constexpr int kHitsToDie = 3;  // the hit after these kills

    engine::Template* sparks = nullptr;
    engine::Ref<engine::Animation> deathAni;
    engine::Ref<engine::Collider> damrecCollider;
    engine::Ref<engine::Collider> actionCollider;
    int damageDone = 0;
    std::string cutsceneName;
    engine::Ref<engine::GameObject> mgLaid;
    engine::Ref<engine::GameObject> mgSit;
    engine::Ref<engine::GameObject> weapon;
    // The object of the video trigger that shows the prisoner's video.
    engine::Ref<engine::GameObject> videoTrigger;
    float videoTime = 2;
    bool videoIsPlaying = false;
    bool destroyEnemies = true;
    Timer videoTimer;
    engine::Ref<LevelControl> levelControl;

    virtual void GetDamage(const DamageParams& damage);
    virtual void KillMG();
    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction() {}
    void Start() override;
};

}  // namespace korvane
