#pragma once
// The tutorial's pistol ammunition box: used again and again, it tops the
// pistol up while the pistol is below its cap.
#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
// The registration reads these names.
#include "player/player_messages.h"

namespace korvane {

class WeaponController;

class TutorialPickAmmo : public engine::Component {
    KV_COMPONENT(TutorialPickAmmo, engine::Component)
public:
    static constexpr float kActionFade = 0.1f;
    static constexpr float kTurnTime = 0.3f;

    engine::AnimationClip* actionAnimation = nullptr;  // designer-set
    engine::Ref<WeaponController> weaponController;
    int ammoCount = 15;

    virtual void StartAction(engine::Transform* owner);
    virtual void EndAction();
};

}  // namespace korvane
