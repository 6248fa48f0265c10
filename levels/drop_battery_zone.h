#pragma once
// A weak floor (an object named "DropZone"): a battery dropped on it breaks
// through and lies below, where it can be picked up again after a moment;
// kicked eleven times, the floor breaks by itself.
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "levels/machine_messages.h"
#include "player/player_messages.h"

namespace korvane {

class InGameGUI;
class WeaponController;

class DropBatteryZone : public engine::Component {
    KV_COMPONENT(DropBatteryZone, engine::Component)
public:
    static constexpr int kKicksToBreak = 10;  // the kick after these breaks the floor
    static constexpr float kBatteryLandTime = 2;

    engine::AnimationClip* actionAnimation = nullptr;
    std::string messageCode;
    engine::AudioClip* woodKick = nullptr;
    engine::AudioClip* planksBreak = nullptr;
    engine::Ref<engine::Transform> particles;  // child "HitExplosion"
    engine::Ref<engine::Animation> thisAnimation;
    engine::Ref<WeaponController> weaponController;
    engine::Ref<engine::Transform> batteryHold;
    engine::Ref<engine::Transform> floor;
    engine::Ref<engine::Transform> objLigth;
    engine::Ref<engine::Collider> batteryCollider;
    engine::Ref<engine::AudioSource> audioSrc;
    int legHitCount = 0;
    engine::Ref<InGameGUI> inGameGui;
    bool messageWasSent = false;

    void Start() override;
    void Update() override {}
    virtual void StartAction(engine::Transform* owner);
    virtual void InteractAction(engine::Transform* battery);
    virtual void BreakFloorByLeg();
    virtual void ActivateBattery();
    virtual void EndAction();

private:
    // What both ways of breaking do to the floor itself.
    void Break();
};

}  // namespace korvane
