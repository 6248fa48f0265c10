#pragma once
// The grenadier: a soldier that sometimes throws its one hand grenade instead
// of aiming, deaf while busy, that only flinches when hit and leaves a grenade
// or its gun behind.
#include "enemies/ubot.h"
#include "engine/anim/animation_clip.h"
#include "engine/scene/game_object.h"

namespace korvane {

class Grenade;

class GromSpecialUbot : public Ubot {
    KV_COMPONENT(GromSpecialUbot, Ubot)
public:
    engine::AnimationClip* throwGrenadeAnimation = nullptr;  // named "GSpecThrowGrenade"
    engine::Ref<engine::Transform> hand;
    engine::Ref<engine::GameObject> grenade;  // the one grenade, reused
    engine::Ref<Grenade> grenadeScript;
    float grenadeSpeed = 8;
    float lastGrenadeTime = 0;  // game time of the last throw

    void HearSound(const SoundParemeters& p) override;
    void AimWeapon() override;
    void GetHit(engine::Transform* shooter) override;
    void KillMain() override;
    void Start() override;
    virtual void ThrowGrenade(float speed);
    virtual void ThrowingGrenade();
    virtual void EndThrowingGrenade();

private:
    bool InState(void (GromSpecialUbot::*state)()) const;
};

}  // namespace korvane
