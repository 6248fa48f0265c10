#pragma once
// The stone-and-barrel boss. He never chases: he walks to the stone pile
// farthest from the player and throws stones, twice, then to the farthest
// barrel spot, where he lifts and throws an explosive barrel, and starts
// again. His hands are his clips' events. A barrel shot to pieces next to him
// costs him a quarter of his health. He shows the boss bar and plays his
// video 2 s after his death; he pays nothing.
#include <string>

#include "arenabots/arena_bot.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_data.h"
#include "engine/ui/sprite.h"

namespace korvane {

class DamageReciever;
class PlayerDamageReciever;

class Mickey : public ArenaBot {
    KV_COMPONENT(Mickey, ArenaBot)
public:
    static constexpr float kStoneClipSpeed = 1.5f;
    static constexpr int kStoneThrowsPerBarrel = 2;
    static constexpr float kPileReach = 1;       // m
    static constexpr float kBarrelReach = 1.5f;  // m
    static constexpr float kStoneImpulse = 20;
    static constexpr float kBarrelImpulse = 30;
    static constexpr float kLobPerMetre = 0.2f;  // farther throws aim higher
    static constexpr const char* kStonePointsName = "MicStones";
    static constexpr const char* kBarrelPointsName = "MicBarrels";

    engine::AnimationClip* stoneThrowAnimation = nullptr;
    engine::AnimationClip* barrelThrowAnimation = nullptr;
    engine::AnimationClip* explosionReact = nullptr;
    engine::Ref<engine::GameObject> stonePoints;
    engine::Ref<engine::GameObject> barrelPoints;
    engine::Ref<engine::Transform> currentStonePoint;
    engine::Ref<engine::Transform> currentBarrelPoint;
    engine::Ref<engine::GameObject> rightStone;
    engine::Ref<engine::GameObject> leftStone;
    engine::Template* stonePrefab = nullptr;
    engine::Ref<engine::GameObject> barrel;
    engine::Template* barrelPrefab = nullptr;
    engine::Ref<engine::GameObject> newBarrel;
    int stoneThrowCount = 0;
    engine::Ref<DamageReciever> lHand;
    engine::Ref<DamageReciever> rHand;
    engine::Ref<DamageReciever> head;
    engine::Sprite* bossImage = nullptr;
    std::string bossNameCode;
    engine::Ref<engine::GameObject> cutscene;  // answers "StartAction"
    engine::Ref<PlayerDamageReciever> playerDamRec;

    void Start() override;
    void LegacyUpdate() override;
    void AssignAnimations() override;
    void BloodyKill() override {}
    void KillMain() override;
    void GetHit(engine::Transform* shooter) override;
    virtual void FindStonePile();
    virtual void CheckPileDistance();
    virtual void StartThrowingStones();
    virtual void ThrowingStones();
    virtual void FindBarrel();
    virtual void CheckBarrelDistance();
    virtual void StartThrowingBarrel();
    virtual void ThrowingBarrel();
    virtual void ReactToExplosion();
    virtual void Reacting();
    virtual void KillPlayer();
    virtual void SetDamage();
    virtual void KillMickey();
    virtual void ActivateCutscene();
    virtual void StoneRON();
    virtual void StoneLON();
    virtual void StoneROFF();
    virtual void StoneLOFF();
    virtual void BarrelON();
    virtual void BarrelOFF();
    virtual void ThrowLeftStone();
    virtual void ThrowRightStone();
    virtual void ThrowBarrel();
    virtual void explodeBody();

    // The way from a launch point to the player, lifted with the distance.
    engine::Vector3 ThrowDirection(const engine::Vector3& from) const;

private:
    // The child of `points` farthest from the player; the first of equals wins.
    engine::Transform* Farthest(engine::GameObject* points) const;
    void WalkTo(engine::Transform* spot);
    void ThrowStone(engine::GameObject* hand);
    static void Show(engine::Ref<engine::GameObject>& go, bool on);
};

}  // namespace korvane
