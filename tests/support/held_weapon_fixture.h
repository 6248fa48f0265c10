#pragma once
// The player from its template with the recording weapon controller's bones
// filled in, a camera held still at eye height looking along +z, and weapons
// built in code with the five children a weapon template carries. `HitRecorder` is a
// hit box that keeps every hit record it gets.
#include <memory>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "player/player_messages.h"
#include "player/proto_weapon.h"
#include "support/player_fixture.h"

namespace kvtest {

class HitRecorder : public engine::Component {
    KV_COMPONENT(HitRecorder, engine::Component)
public:
    std::vector<korvane::DamageParams> hits;
    void GetDamage(const korvane::DamageParams& d) { hits.push_back(d); }
};

// A bot body's noise ear.
class NoiseRecorder : public engine::Component {
    KV_COMPONENT(NoiseRecorder, engine::Component)
public:
    std::vector<float> panics;
    void HearSound(const korvane::SoundParemeters& s) { panics.push_back(s.panicForce); }
};

inline constexpr int kHitBoxLayer = 11;
inline constexpr int kBotLayer = 13;
inline const engine::Vector3 kEye{0, 1.5f, 0};

class HeldWeaponTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        engine::Random::Seed(7);
        BuildLevel();
        Frames(1);  // the template's own controller is gone: the recorder, which never searches, stands in
        wc = weapons;
        wc->motionInput = motion;
        auto bone = [&](const char* path) { return player->transform()->Find(path); };
        wc->handTransform = bone("metarig/Hips/Spine/Spine1/Spine2/RightShoulder/RightArm/RightForeArm/RightHand/Bone");
        wc->backHolder = bone("metarig/Hips/Spine/Spine1/Spine2/BackHolder");
        wc->pistolHolder = bone("metarig/Hips/RightUpLeg/PistolHolder");
        wc->defaultPistolHolder = bone("metarig/Hips/LeftUpLeg/DefaultPistolHolder");
        backA = Create("BackA", wc->backHolder.get())->transform();
        backB = Create("BackB", wc->backHolder.get())->transform();
        wc->backHolders = {backA, backB};
        wc->maximumBullets = {50, 40, 20};
        cam = korvane::MotorMotionInput::cameraHolder.get();
        motion->SetEnabled(false);  // the rig would move the camera every frame
        cam->SetParent(nullptr, true);
        cam->SetPosition(kEye);
        cam->SetRotation(engine::Quaternion(1, 0, 0, 0));
    }

    engine::AnimationClip* Clip(const std::string& name, float length) {
        clips.push_back(engine::AnimationClip::Make(name, length));
        return clips.back().get();
    }

    // A weapon object with the template's children, in the world at `at`.
    template <class W>
    W* MakeWeapon(const std::string& name, const engine::Vector3& at = {0, 0, 3}, bool modelClip = true) {
        auto* go = Create(name);
        go->SetTag("Weapon");
        go->SetLayer(10);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* meshGo = Create("Mesh", go->transform());
        if (modelClip) {
            auto* ani = meshGo->AddComponent<engine::Animation>();
            ani->AddClip(Clip("Reload", 1.0f));
            ani->AddClip(Clip("Shoot", 0.2f));
        }
        Create("Flash", go->transform())->AddComponent<engine::Light>()->SetEnabled(false);
        Create("Muzzle", go->transform())->AddComponent<engine::MeshRenderer>()->SetEnabled(false);
        Create("WeaponSpot", go->transform());
        Create("AmmoIcon", go->transform());
        W* w = go->template AddComponent<W>();
        return w;
    }

    // Into slot 1 (tagged and hung from the hand, as the controller loads
    // it) and set up, as a selection does.
    template <class W>
    W* Hold(W* w) {
        w->gameObject()->SetTag("Null");
        w->transform()->SetParent(wc->handTransform.get(), false);
        wc->weapons = {nullptr, w->transform()};
        wc->currentWeapon = 1;
        w->Setup();
        return w;
    }

    engine::GameObject* HitBoxAt(const std::string& name, const engine::Vector3& centre,
                                 const engine::Vector3& size = {1, 1, 0.2f}) {
        auto* go = Create(name);
        go->SetLayer(kHitBoxLayer);
        go->transform()->SetPosition(centre);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        go->AddComponent<HitRecorder>();
        return go;
    }
    engine::GameObject* Bot(const engine::Vector3& at) {
        auto* go = Create("Bot", nullptr);
        go->SetLayer(kBotLayer);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        go->AddComponent<NoiseRecorder>();
        return go;
    }
    static std::vector<korvane::DamageParams>& Hits(engine::GameObject* box) {
        return box->GetComponent<HitRecorder>()->hits;
    }
    // The game clock, set straight: the rate gate is tested on exact gaps.
    static void At(double t) { engine::Time::state().time = t; }

    korvane::WeaponController* wc = nullptr;
    engine::Transform* cam = nullptr;
    engine::Transform* backA = nullptr;
    engine::Transform* backB = nullptr;
    std::vector<std::unique_ptr<engine::AnimationClip>> clips;
};

}  // namespace kvtest
