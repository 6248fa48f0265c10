#pragma once
// The sentry's console: the player uses it through the external-action
// protocol and the sentry changes sides for good.
#include "engine/anim/animation_clip.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
// The registration reads these names.
#include "player/player_messages.h"

namespace korvane {

class Sentry;
class WeaponController;

class SentryReprogram : public engine::Component {
    KV_COMPONENT(SentryReprogram, engine::Component)
public:
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<Sentry> sentry;                        // on the parent
    engine::AnimationClip* actionAnimation = nullptr;  // the player's clip while reprogramming
    engine::Ref<WeaponController> weaponController;    // the player's, taken when the action starts
    engine::Ref<engine::GameObject> objLight;          // "../ObjectiveLight"

    void Start() override;
    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
