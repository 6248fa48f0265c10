#include "enemies/main_damage_reciever.h"

#include "core/level_control.h"
#include "core/ragdoll.h"
#include "enemies/damage_reciever.h"
#include "enemies/enemy_messages.h"
#include "engine/base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "player/player_messages.h"

namespace korvane {

namespace {
// A dead body waits this long before it may come back.
constexpr float kRespawnDelay = 2.0f;
constexpr float kStabBloodLife = 1.0f;
constexpr float kStabBloodHeight = 1.2f;
constexpr const char* kBloodTemplate = "Prefabs/Particles/BloodOrigin";

// Every active object of the hierarchy under `t`, `t` included.
template <class Visit>
void ForActiveObjects(engine::Transform* t, const Visit& visit) {
    if (!t->gameObject()->activeInHierarchy()) return;
    visit(t->gameObject());
    for (engine::Transform* child : t->children()) ForActiveObjects(child, visit);
}
}  // namespace

// Traps send "Kill" and explosions "GetDamage" to the root; hit boxes call in directly.
KV_REGISTER(MainDamageReciever) {
    t.Field("weapon", &MainDamageReciever::weapon)
        .Field("respawnPath", &MainDamageReciever::respawnPath)
        .Field("health", &MainDamageReciever::health)
        .Field("defaultHealth", &MainDamageReciever::defaultHealth)
        .Field("wasBornInEditor", &MainDamageReciever::wasBornInEditor)
        .Field("ignoreGrenades", &MainDamageReciever::ignoreGrenades)
        .Field("ignorePlayerDamage", &MainDamageReciever::ignorePlayerDamage)
        .Field("grenadeDamage", &MainDamageReciever::grenadeDamage)
        .Field("arenaMode", &MainDamageReciever::arenaMode)
        .Method(kGetDamage, &MainDamageReciever::GetDamage)
        .Method(kKill, &MainDamageReciever::Kill)
        .Method(kSetToRespawn, &MainDamageReciever::SetToRespawn);
}

void MainDamageReciever::Start() {
    thisAni = GetComponent<engine::Animation>();
    bloodSplash = engine::Resources::Load<engine::Template>(kBloodTemplate);
    KV_WARN_ONCE_IF(!bloodSplash, "no template {}: bodies bleed nothing", kBloodTemplate);
    SetPhysicsOff();
}

void MainDamageReciever::GetDamage(const DamageParams& d) {
    engine::Transform* source = d.shootSource.TryGet();
    engine::GameObject* attacker = source ? source->gameObject() : nullptr;
    float damage = d.damage;
    if (ignoreGrenades) {
        if (attacker && attacker->GetComponent("ZilGrenade")) return;
    } else if (attacker && (attacker->layer() == kGrenadeLayer || attacker->GetComponent("Grenade"))) {
        damage *= grenadeDamage;
    }
    Hurt(damage);
}

void MainDamageReciever::Hurt(float damage) {
    health -= damage;
    // No dead test: a hit on a corpse kills it again, which the handlers expect.
    if (health <= 0) Kill();
}

void MainDamageReciever::Kill() {
    // The handlers still see the body alive, so they act on the first death only;
    // one of them may clear arenaMode to make a knock-down a real death.
    gameObject()->SendMessage(kKillMain);
    if (arenaMode) MakeInvisibleForBots();
    else BotKill();
}

void MainDamageReciever::BotKill() {
    SetPhysicsOn();
    if (auto* gun = weapon.TryGet()) gun->gameObject()->SetActive(false);
    if (!dead) Invoke(kSetToRespawn, kRespawnDelay);
    dead = true;
}

void MainDamageReciever::SetToRespawn() {
    // A body revived in the meantime must not join the line.
    if (!dead || wasBornInEditor) return;
    LevelControl::SetToRespawnLine();
    readyToRespawn = true;
}

void MainDamageReciever::BloodyKillBonus() {
    gameObject()->SendMessage(kBloodyKill, engine::SendMessageOptions::DontRequireReceiver);
}

void MainDamageReciever::Revive() {
    // A death within the last 2 s must not put the living body on the line,
    // nor count twice when it dies again before its call comes.
    CancelInvoke(kSetToRespawn);
    FindAndDestroyArrows();
    dead = false;
    readyToRespawn = false;
    health = defaultHealth;
    if (auto* gun = weapon.TryGet()) gun->gameObject()->SetActive(true);
    SetPhysicsOff();
}

void MainDamageReciever::SetPhysicsOff() {
    gameObject()->SetLayer(kAliveLayer);
    SetRagdoll(gameObject(), false, kHitBoxLayer);
    for (auto* box : GetComponentsInChildren<DamageReciever>()) box->ignorePlayerDamage = ignorePlayerDamage;
    thisAni = GetComponent<engine::Animation>();
    if (auto* ani = thisAni.TryGet()) ani->SetEnabled(true);
}

void MainDamageReciever::SetPhysicsOn() {
    if (auto* ani = thisAni.TryGet()) ani->SetEnabled(false);
    gameObject()->SetLayer(kDeadLayer);
    SetRagdoll(gameObject(), true, kDeadLayer);
}

void MainDamageReciever::MakeInvisibleForBots() {
    gameObject()->SetLayer(kDeadLayer);
    for (auto* body : GetComponentsInChildren<engine::Rigidbody>()) body->gameObject()->SetLayer(kDeadLayer);
}

void MainDamageReciever::GenerateBlood() {
    if (!bloodSplash) return;
    const engine::Vector3 at = transform()->position() + engine::Vector3(0, kStabBloodHeight, 0);
    if (auto* blood = engine::Instantiate(bloodSplash, at, engine::kIdentity)) engine::Destroy(blood, kStabBloodLife);
}

void MainDamageReciever::FindAndDestroyArrows() {
    // By name: the arrows belong to the explosives, which the bodies do not link.
    ForActiveObjects(transform(), [](engine::GameObject* go) {
        if (go->GetComponent("ArrowBleed")) engine::Destroy(go);
    });
}

}  // namespace korvane
