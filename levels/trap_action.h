#pragma once
// The trigger of a bear trap. The first body to step in springs it: the
// player is caught (a forced action that holds them in the jaws, and the
// trap's damage); a bot's hit box or a dead body takes 100. It catches once.
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "player/player_messages.h"

namespace korvane {

class TrapAction : public engine::Component {
    KV_COMPONENT(TrapAction, engine::Component)
public:
    static constexpr float kPushForce = 20;
    static constexpr float kBodyDamage = 100;
    static constexpr float kCatchFade = 0.1f;
    static constexpr float kReleaseFade = 0.3f;

    engine::Ref<engine::Animation> thisAni;
    engine::AnimationClip* playerTrappedAni = nullptr;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<engine::Collider> enemyPartCollider;
    engine::Ref<engine::AudioSource> trapAudio;
    float damage = 30;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void EndAction();

private:
    void Spring();
    void CatchPlayer(engine::GameObject* player);
};

}  // namespace korvane
