#pragma once
// A level for the creatures and the grenade boss: the soldier's level (floor,
// player, interface, patrol groups, navigation mesh) with creatures made from
// their own templates, and probe bodies that keep the hits and noises they get.
#include <string>
#include <vector>

#include "enemies/main_damage_reciever.h"
#include "enemies/square_head.h"
#include "enemies/square_head_bomber.h"
#include "enemies/zil.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/resources/resources.h"
#include "support/enemy_fixture.h"
#include "support/soldier_fixture.h"

namespace kvtest {

// A probe body and what it keeps: the hits it took and the noises it heard.
struct ProbeBody {
    engine::GameObject* go = nullptr;
    DamageProbe* hits = nullptr;
    NoiseProbe* ears = nullptr;
};

class CreatureTest : public SoldierSceneTest {
protected:
    // The level with the player at `playerAt` and one patrol group round the origin.
    void BuildCreatureLevel(const engine::Vector3& playerAt, const std::vector<engine::Vector3>& points = {{4, 0, 4}}) {
        BuildSoldierLevel(playerAt);
        Patrol({0, 0, 0}, points);
        BuildMesh();
    }

    template <class C>
    C* MakeCreature(const std::string& key, const engine::Vector3& at, float yaw = 0) {
        const auto* tpl = engine::Resources::Load<engine::Template>("Prefabs/Enemies/" + key);
        EXPECT_NE(tpl, nullptr) << key << log.Dump();
        if (tpl == nullptr) return nullptr;
        engine::GameObject* go = engine::Instantiate(tpl, at, engine::Euler(0, yaw, 0));
        return go != nullptr ? go->GetComponent<C>() : nullptr;
    }
    korvane::SquareHead* MakeSquareHead(const engine::Vector3& at, float yaw = 0) {
        return MakeCreature<korvane::SquareHead>("Neutral/SquareHead", at, yaw);
    }
    korvane::SquareHeadBomber* MakeBomber(const engine::Vector3& at, float yaw = 0) {
        return MakeCreature<korvane::SquareHeadBomber>("Thug/Bomber", at, yaw);
    }
    korvane::Zil* MakeZil(const engine::Vector3& at, float yaw = 0) {
        return MakeCreature<korvane::Zil>("Bosses/Zil", at, yaw);
    }

    // A probe body: a trigger sphere on `layer` with `tag`.
    ProbeBody Probe(const engine::Vector3& at, int layer = 13, const std::string& tag = "Swat", float radius = 0.3f) {
        auto* go = Create("Probe");
        go->SetLayer(layer);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(true);
        return {go, go->AddComponent<DamageProbe>(), go->AddComponent<NoiseProbe>()};
    }

    template <class C>
    static std::string StateOf(const C* c) {
        return c->currentAction.stateName();
    }
    // Runs frames until the creature is in the state or `limit` seconds have passed.
    template <class C>
    bool RunUntilState(const C* c, const std::string& state, float limit) {
        for (float t = 0; t < limit; t += 1.0f / 60) {
            if (StateOf(c) == state) return true;
            Frames(1);
        }
        return StateOf(c) == state;
    }
    // How often the source played the clip once over the rest.
    static int Played(const engine::AudioSource* source, const std::string& clip) {
        int n = 0;
        for (const engine::AudioCall& c : source->calls())
            if (c.kind == engine::AudioCall::Kind::PlayOneShot && c.clip == clip) ++n;
        return n;
    }
    static float Weight(engine::Animation* anim, const engine::AnimationClip* clip) {
        return anim->State(engine::Name(clip->name())).targetWeight();
    }
};

}  // namespace kvtest
