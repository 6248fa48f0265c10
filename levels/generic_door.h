#pragma once
// A hinged door that swings open, away from whoever walks into its doorway
// (the player or a bot), stays open while that body stands there, and
// swings shut 2 s after it has left. A locked door stays shut, and the first
// touch plays its locked sound and puts its objective note on the phone. A
// bots-only door never opens for the player.
#include "core/timer.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/delegate.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "levels/levels_messages.h"
#include "levels/locked_door_params.h"

namespace korvane {

class InGameGUI;

class GenericDoor : public engine::Component {
    KV_COMPONENT(GenericDoor, engine::Component)
public:
    using VoidFunction = engine::VoidFunction<GenericDoor>;

    static constexpr float kOpenYaw = 90;
    static constexpr float kSwingTime = 0.5f;
    static constexpr float kEmptyDoorwayTime = 2;

    engine::Ref<InGameGUI> inGameGui;
    engine::Ref<engine::Transform> doorTransform;  // the leaf: local yaw 0 when shut
    engine::Ref<engine::Transform> currentOwner;   // whoever opened it; none while shut
    float openDirection = 1;
    Timer closeTimer;
    float lastRotation = 0;  // the leaf's yaw in [0, 360) when the closing swing starts
    VoidFunction doorAction;
    engine::Ref<engine::AudioSource> audioSrc;
    engine::AudioClip* openSound = nullptr;
    engine::AudioClip* closeSound = nullptr;
    engine::AudioClip* midClosing = nullptr;
    engine::AudioClip* lockedSound = nullptr;
    LockedDoorParams lockParameters;
    bool botsOnly = false;

    GenericDoor() { doorAction.Set(this, &GenericDoor::Wait); }

    void Start() override;
    void Update() override;
    virtual void Wait() {}
    virtual void CloseDoor();
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    virtual void SetOpenDirection();
    virtual void CheckIfNooneInDoors();
    virtual void Autoclose();
    virtual void AutoOpen();
    virtual void LockedDoorAction();
    virtual void UnlockDoor();

private:
    // The root of the body touching the doorway; none when the door is locked (answered here).
    engine::Transform* UnlockedTouch(const engine::Collider* other);
    void TakeOwner(engine::Transform* body);
    void SetLeafYaw(float yaw);
    void PlayOnce(engine::AudioClip* clip);
    void RemoveNote(const std::string& code);
    static bool IsBody(int layer);
};

}  // namespace korvane
