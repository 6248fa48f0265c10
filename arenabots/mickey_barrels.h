#pragma once
// A barrel of the stone-and-barrel boss. Thrown, it explodes next to the
// player or at its first contact; three hits blow it up wherever it is, and
// then it wounds the boss when he stands next to it, never the player.
#include "core/damage_params.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_data.h"
#include "engine/scene/transform.h"
#include "player/player_messages.h"

namespace korvane {

class MainDamageReciever;
class Mickey;
class PlayerDamageReciever;

class MickeyBarrels : public engine::Component {
    KV_COMPONENT(MickeyBarrels, engine::Component)
public:
    static constexpr float kReach = 2;  // m, to the player and to the boss
    static constexpr float kDamage = 30;
    static constexpr float kFatalBelow = 22;    // the player's health after the blast
    static constexpr float kBossShare = 0.25f;  // of the boss's default health
    static constexpr float kBlastLife = 3;      // s
    static constexpr float kSoundLife = 2;
    static constexpr float kSparksLife = 1;
    static constexpr float kSparksHeight = 0.5f;  // m

    engine::Ref<engine::Transform> player;
    engine::Ref<PlayerDamageReciever> playerDamg;
    DamageParams damg;
    engine::Template* particles = nullptr;
    engine::Ref<MainDamageReciever> mickeyDamg;
    engine::Ref<engine::Transform> mickey;
    engine::Ref<Mickey> mickeyScript;
    engine::Template* sparks = nullptr;
    bool damaged = false;
    bool barActive = false;
    int barrelHealth = 3;
    engine::Ref<engine::AudioSource> barrelAudio;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    virtual void GetDamage(const DamageParams& d);

private:
    bool PlayerNear() const;
    void HurtPlayer();
    void Explode();
    void PlayBlastSound();
    bool exploded_ = false;  // it goes at the end of the frame: until then it must not explode again
};

}  // namespace korvane
