#pragma once
// An enemy body from the shared template, shooters to hit it with, and a probe
// on its root that notes each damage message with the body's state when it came.
#include <string>
#include <vector>

#include "core/damage_params.h"
#include "core/level_control.h"
#include "enemies/damage_reciever.h"
#include "enemies/enemy_messages.h"
#include "enemies/main_damage_reciever.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"
#include "interface/in_game_gui.h"
#include "support/game_fixture.h"

namespace kvtest {

// On a body's root: what arrived, and the health and dead flag at that moment.
class BodyProbe : public engine::Component {
    KV_COMPONENT(BodyProbe, engine::Component)
public:
    struct Note {
        std::string what;
        float health;
        bool dead;
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> notes;
    std::vector<std::string> Names() const;
    int Count(const std::string& what) const;

    void GetHit(engine::Transform* attacker);
    void KillMain();
    void BloodyKill();

private:
    void Note_(const std::string& what);
};

// The interface's bullet-time requests.
class BulletTimeGui : public korvane::InGameGUI {
    KV_COMPONENT(BulletTimeGui, korvane::InGameGUI)
public:
    std::vector<float> requests;
    void BulletTime(float realSeconds) override { requests.push_back(realSeconds); }
};

class BodyTest : public GameTest {
protected:
    static constexpr const char* kTemplate = "Prefabs/Enemies/Thug/ShotgunGuy";  // tagged "Gangster"
    static constexpr const char* kHead = "metarig/hips/spine/chest/neck/head";
    static constexpr const char* kChest = "metarig/hips/spine/chest";
    static constexpr const char* kArm = "metarig/hips/spine/chest/upper_arm.L";

    // A body at `at`, started (one frame run).
    engine::GameObject* Spawn(const engine::Vector3& at = {0, 0, 0}) {
        const auto* tmpl = engine::Resources::Load<engine::Template>(kTemplate);
        EXPECT_NE(tmpl, nullptr) << log.Dump();
        engine::GameObject* body = engine::Instantiate(tmpl, at, engine::kIdentity);
        probe = body->AddComponent<BodyProbe>();
        health = body->GetComponent<korvane::MainDamageReciever>();
        Frames(1);
        return body;
    }
    // A shooter object with a tag and a layer, 5 m in front of the body.
    engine::Transform* Shooter(const std::string& tag, int layer = 0) {
        auto* go = Create("Shooter " + tag);
        go->SetTag(tag);
        go->SetLayer(layer);
        go->transform()->SetPosition({0, 1, 5});
        return go->transform();
    }
    korvane::DamageReciever* Part(engine::GameObject* body, const char* path) {
        engine::Transform* t = body->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->GetComponent<korvane::DamageReciever>() : nullptr;
    }
    static void Hit(korvane::DamageReciever* part, engine::Transform* from, float damage, float push = 0) {
        part->GetDamage(korvane::DamageParams(from, part->transform()->position(), push, damage));
    }

    BodyProbe* probe = nullptr;
    korvane::MainDamageReciever* health = nullptr;
};

}  // namespace kvtest
