#pragma once
// The enemy tests' scenes: tagged bodies and walls of level geometry made in
// the order the physics lists them, and a stand-in soldier body for the gun: root on the living-body layer with a
// capsule, a waiting soldier with a switched-off agent, its animation with a "Shoot" clip, an audio
// source, a hand hit box in front of the muzzle, and a gun model with
// "Muzzle" and "Flash" children and a "Reload" clip. Targets record the hits
// and noises they get.
#include <memory>
#include <string>
#include <vector>

#include "core/damage_params.h"
#include "core/level_control.h"
#include "enemies/ubot.h"
#include "enemies/ubot_animation.h"
#include "enemies/ubot_weapon.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "support/game_fixture.h"

namespace kvtest {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kGeometryLayer = 9;
inline constexpr int kHitBoxLayer = 11;
inline constexpr int kBodyLayer = 13;
inline constexpr int kSightMask = 8448;  // the player and living bodies

class EnemySceneTest : public GameTest {
protected:
    engine::GameObject* Body(const std::string& name, const engine::Vector3& at, const std::string& tag,
                             int layer = kBodyLayer, float radius = 0.3f) {
        auto* go = Create(name);
        go->SetTag(tag);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        return go;
    }
    engine::GameObject* Wall(const engine::Vector3& centre, const engine::Vector3& size) {
        auto* go = Create("Wall");
        go->SetLayer(kGeometryLayer);
        go->transform()->SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    // A looker without a collider of its own, facing `yaw` degrees from +z.
    engine::Transform* Looker(const engine::Vector3& at, float yaw = 0) {
        auto* go = Create("Looker");
        go->transform()->SetPositionAndRotation(at, engine::Euler(0, yaw, 0));
        return go->transform();
    }
};

class DamageProbe : public engine::Component {
    KV_COMPONENT(DamageProbe, engine::Component)
public:
    std::vector<korvane::DamageParams> hits;
    void GetDamage(const korvane::DamageParams& hit) { hits.push_back(hit); }
};

class NoiseProbe : public engine::Component {
    KV_COMPONENT(NoiseProbe, engine::Component)
public:
    std::vector<korvane::SoundParemeters> heard;
    void HearSound(const korvane::SoundParemeters& noise) { heard.push_back(noise); }
};

struct SoldierBody {
    engine::GameObject* root = nullptr;
    engine::GameObject* hand = nullptr;
    engine::GameObject* gun = nullptr;
    korvane::UbotWeapon* weapon = nullptr;
    korvane::Ubot* soldier = nullptr;
    engine::Light* flash = nullptr;
    engine::Renderer* muzzle = nullptr;
    engine::AudioSource* audio = nullptr;
};

// Clips made for stand-in bodies, kept as long as the test's scene.
using ClipStore = std::vector<std::unique_ptr<engine::AnimationClip>>;

inline constexpr float kShootLength = 0.4f;  // the stand-in's "Shoot" clip

// Made now, started with the next frame; `before` sets designer values first.
template <class Setup>
SoldierBody MakeSoldierBody(ClipStore& clips, const engine::Vector3& at, float yaw, korvane::wType type, Setup before,
                            bool muzzleParts = true) {
    auto keep = [&](std::unique_ptr<engine::AnimationClip> owned) {
        clips.push_back(std::move(owned));
        return clips.back().get();
    };
    engine::Scene& scene = engine::CurrentScene();
    SoldierBody b;
    b.root = scene.CreateGameObject("Soldier");
    // Built whole before its creation step runs, as a template would be.
    b.root->SetActive(false);
    b.root->SetTag("Gangster");
    b.root->SetLayer(kBodyLayer);
    b.root->transform()->SetPositionAndRotation(at, engine::Euler(0, yaw, 0));
    auto* capsule = b.root->AddComponent<engine::CapsuleCollider>();
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.3f);
    b.root->AddComponent<engine::Animation>()->AddClip(keep(engine::AnimationClip::Make("Shoot", kShootLength)));
    b.audio = b.root->AddComponent<engine::AudioSource>();
    b.soldier = b.root->AddComponent<korvane::Ubot>();
    b.soldier->waitAtStart = true;  // only its gun is under test
    b.root->AddComponent<engine::NavMeshAgent>()->SetEnabled(false);
    b.root->AddComponent<korvane::UbotAnimation>()->ManualSetup();
    b.hand = scene.CreateGameObject("Hand", b.root->transform());
    b.hand->SetLayer(kHitBoxLayer);
    b.hand->transform()->SetLocalPosition({0, 1.6f, 0.6f});
    b.hand->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    b.hand->AddComponent<DamageProbe>();
    b.gun = scene.CreateGameObject("Gun", b.hand->transform());
    b.gun->AddComponent<engine::Animation>()->AddClip(keep(engine::AnimationClip::Make("Reload", 1.0f)));
    if (muzzleParts) {
        b.muzzle = scene.CreateGameObject("Muzzle", b.gun->transform())->AddComponent<engine::MeshRenderer>();
        b.muzzle->SetEnabled(false);
        b.flash = scene.CreateGameObject("Flash", b.gun->transform())->AddComponent<engine::Light>();
        b.flash->SetEnabled(false);
    }
    b.weapon = b.root->AddComponent<korvane::UbotWeapon>();
    b.weapon->weaponType = type;
    b.weapon->weapon = b.gun->transform();
    before(*b.weapon);
    b.root->SetActive(true);
    return b;
}

class SoldierGunTest : public EnemySceneTest {
protected:
    template <class Setup>
    SoldierBody Soldier(const engine::Vector3& at, float yaw, korvane::wType type, Setup before,
                        bool muzzleParts = true) {
        return MakeSoldierBody(clips_, at, yaw, type, before, muzzleParts);
    }
    SoldierBody Soldier(korvane::wType type = korvane::wType::Usp) {
        return Soldier({0, 0, 0}, 0, type, [](korvane::UbotWeapon&) {});
    }
    // A broad board that records hits, its centre at muzzle height `distance` ahead.
    DamageProbe* Board(float distance, int layer = kHitBoxLayer) {
        auto* go = Create("Board");
        go->SetLayer(layer);
        go->transform()->SetPosition({0, 1.6f, distance});
        go->AddComponent<engine::BoxCollider>()->SetSize({6, 6, 0.2f});
        return go->AddComponent<DamageProbe>();
    }
    void Table(std::string_view text) { WriteResource("Settings/Weapons.txt", text); }
    void SetUp() override {
        EnemySceneTest::SetUp();
        UseOwnResources();
        // A level's patrol object with one group, so a soldier's creation finds it.
        auto* patrol = Create("PatrolPoints");
        Create("Group", patrol->transform());
        korvane::LevelControl::currentPatrolPoints = patrol;
    }

private:
    ClipStore clips_;
};

}  // namespace kvtest
