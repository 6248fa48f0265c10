#pragma once
// A supply point of an arena that comes back by itself: hidden for
// `spawnTime` seconds (drawn once, 40 to 180, when the scene leaves it at 0),
// then it shows a random offer (pistol, rifle or shotgun rounds, or a med
// pack); taking it hands over a random amount and hides it again.
#include "core/timer.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "levels/ammo_types.h"
#include "player/player_messages.h"

namespace korvane {

class ArenaAmmoPickUp : public engine::Component {
    KV_COMPONENT(ArenaAmmoPickUp, engine::Component)
public:
    static constexpr float kShortestWait = 40;
    static constexpr float kLongestWait = 180;

    engine::Ref<engine::MeshRenderer> thisRenderer;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<engine::Transform> spot;  // the child "ObjectiveLight"
    ammoTypes ammoType = ammoTypes::pistol;
    bool isMedPack = false;
    int ammoCount = 15;  // what the last pick-up handed over
    Timer spawnTimer;
    float spawnTime = 0;  // 0: drawn once
    bool checkForRespawn = false;

    void Awake() override;
    virtual void SetToRespawn();
    void Update() override;
    virtual void GenerateAmmo();
    virtual void GenerateRandomType();
    virtual void PickAmmo(engine::GameObject* picker);
    virtual void ActivateAmmo(bool shown);
};

}  // namespace korvane
