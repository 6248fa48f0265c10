#pragma once
// The socket of the battery puzzle (an object named "BatteryPlace"): a battery
// installed here powers the object it is wired to, and taking it out turns
// the power off again. Used while empty, it gives the player a hint note.
#include <string>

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

class BatteryPlace : public engine::Component {
    KV_COMPONENT(BatteryPlace, engine::Component)
public:
    std::string messageCode;
    engine::Ref<engine::Transform> swithcToPower;
    engine::AudioClip* powerOnSound = nullptr;
    engine::AudioClip* powerOffSound = nullptr;
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<WeaponController> weaponController;
    engine::Ref<InGameGUI> inGameGui;
    bool messageWasSent = false;
    engine::Ref<engine::Transform> objLigth;
    engine::Ref<engine::AudioSource> audioSrc;  // its own clip is the hum while powered

    void Start() override;
    void Update() override {}
    virtual void StartAction(engine::Transform* owner);
    virtual void InteractAction(engine::Transform* battery);
    virtual void StartLoopSound();
    virtual void Uninstall();

private:
    void SendPower(const engine::Message<>& message) const;
};

}  // namespace korvane
