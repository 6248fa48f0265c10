/*
 * Cycles a supply point between waiting, when it is hidden and a timer runs, and offering, when it
 * can be taken. Awake enters the waiting state, Update polls the timer, GenerateAmmo draws the
 * offer and shows it, and PickAmmo hands it over and starts the wait again. checkForRespawn is
 * true only while waiting, so a shown offer is not redrawn.
 */
#include "arena/arena_ammo_pick_up.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/field_codec.h"
#include "player/weapon_controller.h"

namespace korvane {

namespace {
// Whole amounts, upper ends excluded.
constexpr int kPistolDraw[2] = {10, 30};
constexpr int kRifleDraw[2] = {8, 25};
constexpr int kShotgunDraw[2] = {25, 55};
}  // namespace

KV_REGISTER(ArenaAmmoPickUp) {
    t.Field("ammoType", &ArenaAmmoPickUp::ammoType)
        .Field("isMedPack", &ArenaAmmoPickUp::isMedPack)
        .Field("ammoCount", &ArenaAmmoPickUp::ammoCount)
        .Field("spawnTime", &ArenaAmmoPickUp::spawnTime)
        .Method(kPickAmmo, &ArenaAmmoPickUp::PickAmmo);
}

void ArenaAmmoPickUp::Awake() {
    thisRenderer = GetComponent<engine::MeshRenderer>();
    thisCollider = GetComponent<engine::Collider>();
    spot = transform()->Find("ObjectiveLight");
    KV_WARN_IF(!thisCollider, "arena pickup {} has no collider: the player cannot find it", name());
    spawnTimer = Timer();
    SetToRespawn();
}

void ArenaAmmoPickUp::SetToRespawn() {
    // The drawn wait is stored in spawnTime, so later rounds find it non-zero and reuse it.
    if (spawnTime == 0) spawnTime = engine::Random::Range(kShortestWait, kLongestWait);
    spawnTimer.Reset();
    ActivateAmmo(false);
    checkForRespawn = true;
}

void ArenaAmmoPickUp::Update() {
    if (checkForRespawn && spawnTimer.Seconds() > spawnTime) GenerateAmmo();
}

void ArenaAmmoPickUp::GenerateAmmo() {
    checkForRespawn = false;
    // GenerateRandomType sets this flag but does not clear it; left set, one med pack would turn
    // every later offer into a med pack.
    isMedPack = false;
    GenerateRandomType();
    ActivateAmmo(true);
}

void ArenaAmmoPickUp::GenerateRandomType() {
    // The draw is 0 to 10: pistol has 5 chances in 11 (0 to 4), rifle 3 (5 to 7), med pack 1 (8)
    // and shotgun 2 (9 and 10).
    const int r = engine::Random::Range(0, 11);
    if (r <= 4) ammoType = ammoTypes::pistol;
    else if (r <= 7) ammoType = ammoTypes::rifle;
    else if (r == 8) isMedPack = true;  // the kind keeps its last value
    else ammoType = ammoTypes::shotgun;
}

void ArenaAmmoPickUp::PickAmmo(engine::GameObject* picker) {
    WeaponController* weapons = picker ? picker->GetComponent<WeaponController>() : nullptr;
    // Failing here returns before SetToRespawn, so the offer stays available.
    KV_FAIL_IF(weapons == nullptr, , "arena pickup {}: the picker has no WeaponController", name());
    const MaxBullets& caps = weapons->maximumBullets;
    auto draw = [this](const int(&range)[2]) { return ammoCount = engine::Random::Range(range[0], range[1]); };
    if (isMedPack) {
        weapons->AddHealthPack();
    } else if (ammoType == ammoTypes::pistol) {
        const int n = draw(kPistolDraw);
        if (weapons->mm42 < caps.pistolBullets) weapons->AddMm42(n);
    } else if (ammoType == ammoTypes::rifle) {
        const int n = draw(kRifleDraw);
        if (weapons->bullets < caps.autoBullets) weapons->AddBullets(n);
    } else if (ammoType == ammoTypes::shotgun) {
        const int n = draw(kShotgunDraw);
        if (weapons->shells < caps.shotgunBullets) weapons->AddShells(n);
    }
    SetToRespawn();
}

// Switches the parts and not the pickup's own object, whose Update must go on checking the timer.
void ArenaAmmoPickUp::ActivateAmmo(bool shown) {
    if (engine::MeshRenderer* model = thisRenderer.TryGet()) model->SetEnabled(shown);
    if (engine::Collider* body = thisCollider.TryGet()) body->SetEnabled(shown);
    if (engine::Transform* light = spot.TryGet()) light->gameObject()->SetActive(shown);
}

}  // namespace korvane
