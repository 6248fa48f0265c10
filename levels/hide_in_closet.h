#pragma once
// A closet the player hides in. Stepping in unseen takes the player out of
// every bot's sight (the tag "Player" goes) and keeps a death inside out of
// the ragdoll; the player stays inside, without weapon or movement, until the
// next use brings them out.
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/routine.h"
#include "engine/scene/transform.h"
#include "player/player_messages.h"

namespace korvane {

class WeaponController;
class PlayerStateMachine;

class HideInCloset : public engine::Component {
    KV_COMPONENT(HideInCloset, engine::Component)
public:
    static constexpr float kSightRadius = 20;
    static constexpr float kSightAngle = 60;
    static constexpr int kBodiesMask = 1 << 13;
    static constexpr int kPlayerMask = 1 << 8;

    engine::Ref<WeaponController> weaponController;
    engine::AnimationClip* comeInAnimation = nullptr;
    engine::AnimationClip* comeOutAnimation = nullptr;
    engine::Ref<engine::Animation> thisAni;
    bool occupied = false;
    engine::Ref<engine::Transform> closetOwner;
    bool inAction = false;
    engine::Ref<engine::Collider> mainCollider;

    void Start() override;
    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
    virtual engine::Routine ComeInAction();
    virtual engine::Routine ComeOutAction();
    virtual void Unlock();
    virtual bool EnemyToSeeYou();

private:
    PlayerStateMachine* Machine() const;
    void PlayDoors(float normalizedTime, float speed);
    void SetUserTag(const char* tag) const;
    void ShowBlood(bool show) const;
};

}  // namespace korvane
