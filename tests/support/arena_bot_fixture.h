#pragma once
// An arena-like level for the arena bots: the soldier's level (floor,
// "_global", the player, a navigation mesh over the static geometry) with the
// arena's level table loaded, the payments of kills written down, and bots
// made from the game's own templates under "Prefabs/Enemies/".
#include <string>
#include <vector>

#include "arena/arena_links.h"
#include "arena/arena_status.h"
#include "arena/assault_wave_generator.h"
#include "arena/exp.h"
#include "arenabots/arena_bot.h"
#include "enemies/ai_sound_manager.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/resources/resources.h"
#include "support/soldier_fixture.h"

namespace kvtest {

class ArenaBotTest : public SoldierSceneTest {
protected:
    // A level with the player at `playerAt` and walls added by `walls` before
    // the mesh is built. The level table gives a cash multiplier of 1.
    template <class Walls>
    void BuildArena(const engine::Vector3& playerAt, Walls walls) {
        BuildSoldierLevel(playerAt);
        walls();
        BuildMesh();
        // The boss bar is reached through the registry, as a level fills it.
        if (!korvane::LevelControl::gameGui) korvane::LevelControl::gameGui = gui;
        korvane::Exp::LoadExpData();
        payments.clear();
        korvane::ArenaLinks::Get().arenaMessage = [this](const std::string& text) { payments.push_back(text); };
        korvane::AssaultWaveGenerator::enemiesOnWave = 10;
        health->health = 100;
    }
    void BuildArena(const engine::Vector3& playerAt) {
        BuildArena(playerAt, [] {});
    }

    // A bot of the template "Prefabs/Enemies/<key>" at `at`, turned by `yaw`;
    // its creation step has run, its start step runs in the next frame.
    template <class T = korvane::ArenaBot>
    T* Bot(const std::string& key, const engine::Vector3& at, float yaw = 0) {
        const auto* tmpl = engine::Resources::Load<engine::Template>("Prefabs/Enemies/" + key);
        EXPECT_NE(tmpl, nullptr) << key << log.Dump();
        if (tmpl == nullptr) return nullptr;
        engine::GameObject* go = engine::Instantiate(tmpl, at, engine::Euler(0, yaw, 0));
        T* bot = go != nullptr ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(bot, nullptr) << key;
        return bot;
    }

    // A living allied body ("Swat", layer 13) with a collider the sight finds.
    engine::GameObject* Ally(const engine::Vector3& at) {
        auto* go = Create("Ally");
        go->SetTag("Swat");
        go->SetLayer(13);
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<engine::CapsuleCollider>();
        c->SetIsTrigger(true);
        return go;
    }

    // The player's shot at one of the bot's hit boxes.
    void Shoot(korvane::ArenaBot* b, float damage, const char* part = "metarig/hips/spine/chest") {
        engine::Transform* box = b->transform()->Find(part);
        ASSERT_NE(box, nullptr) << part;
        box->GetComponent<korvane::DamageReciever>()->GetDamage(
            korvane::DamageParams(Eye(), box->position(), 5, damage));
    }
    // The knife's message, from a weapon holder standing at `from`.
    void Stab(korvane::ArenaBot* b, bool front, const engine::Vector3& from) {
        if (knifeHolder_ == nullptr) knifeHolder_ = Create("WeaponHolder");
        knifeHolder_->transform()->SetPosition(from);
        b->gameObject()->SendMessage(front ? korvane::kFrontStab : korvane::kBackStab, knifeHolder_->transform());
    }

    static std::string State(const korvane::ArenaBot* b) { return b->currentAction.stateName(); }
    bool RunUntil(const korvane::ArenaBot* b, const std::string& state, float limit) {
        for (float t = 0; t < limit; t += 1.0f / 60) {
            if (State(b) == state) return true;
            Frames(1);
        }
        return State(b) == state;
    }
    static float Health(const korvane::ArenaBot* b) { return b->mainDamageRec.TryGet()->health; }
    static bool IsDead(const korvane::ArenaBot* b) { return b->mainDamageRec.TryGet()->dead; }
    engine::Vector3 PlayerAt() const { return player->transform()->position(); }

    std::vector<std::string> payments;  // the arena's "+N$" lines

private:
    engine::GameObject* knifeHolder_ = nullptr;
};

}  // namespace kvtest
