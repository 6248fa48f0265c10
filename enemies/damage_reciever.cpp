/*
 * Takes hits on one collider and turns them into scaled damage for the body, blood, a push and
 * sometimes a torn-off part. The work is split in two: GetDamage runs once per hit and stores its
 * point, push and raw damage, and LateUpdate spends what was stored once per frame, pushing the
 * part of a dead body and calling Detach when the frame's sum is high enough. Both rely on the
 * references that Start looks up.
 */
#include "enemies/damage_reciever.h"

#include "core/level_control.h"
#include "enemies/enemy_messages.h"
#include "enemies/main_damage_reciever.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/math/vector.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "interface/in_game_gui.h"
#include "player/player_messages.h"

namespace korvane {

namespace {
constexpr const char* kBloodTemplate = "Prefabs/Particles/BloodOrigin";
constexpr const char* kMeatTemplate = "Prefabs/Particles/MeatExplosion";
constexpr const char* kPlayerShotTag = "MainCamera";
constexpr float kBloodLife = 5;
constexpr float kMeatLife = 1;
// A torn-off limb slows the game with this chance, in percent, for 2 s of real time.
constexpr float kBulletTimeChance = 30;
constexpr float kBulletTimeSeconds = 2;
// Width and height shrink to a hundredth while the length stays, so the part collapses to a sliver
// without reaching a zero scale.
const engine::Vector3 kTornScale{0.01f, 0.01f, 1.0f};

void Spawn(const engine::Template* original, const engine::Vector3& at, float life) {
    if (!original) return;
    if (auto* go = engine::Instantiate(original, at, engine::kIdentity)) engine::Destroy(go, life);
}
}  // namespace

// Weapons call GetDamage directly; explosions and enemy attacks send "GetDamage".
KV_REGISTER(DamageReciever) {
    t.Field("sendMessageMode", &DamageReciever::sendMessageMode)
        .Field("damageMultiplyer", &DamageReciever::damageMultiplyer)
        .Field("detachable", &DamageReciever::detachable)
        .Field("damageToDetach", &DamageReciever::damageToDetach)
        .Field("ignorePlayerDamage", &DamageReciever::ignorePlayerDamage)
        .Field("mainReciever", &DamageReciever::mainReciever)
        .Method(kGetDamage, &DamageReciever::GetDamage);
}

void DamageReciever::Start() {
    // Forward mode keeps no link to a health component, so it needs neither the lookup nor the
    // warning.
    if (!sendMessageMode) {
        mainDamageRec = transform()->root()->GetComponent<MainDamageReciever>();
        KV_WARN_IF(!mainDamageRec, "hit box '{}' has no MainDamageReciever on its root: hits count nothing",
                   gameObject()->name());
    }
    bloodSplash = engine::Resources::Load<engine::Template>(kBloodTemplate);
    meatExplosion = engine::Resources::Load<engine::Template>(kMeatTemplate);
    thisRigidbody = GetComponent<engine::Rigidbody>();
}

// A hit whose source is empty or gone gives false, so it still lands with `ignorePlayerDamage`
// set.
bool DamageReciever::IsDroppedPlayerShot(const DamageParams& d) const {
    const engine::Transform* source = d.shootSource.TryGet();
    return ignorePlayerDamage && source && source->gameObject()->CompareTag(kPlayerShotTag);
}

void DamageReciever::GetDamage(const DamageParams& d) {
    engine::Transform* source = d.shootSource.TryGet();
    if (sendMessageMode) {
        if (IsDroppedPlayerShot(d)) return;
        engine::GameObject* target = mainReciever.TryGet();
        // Forwarding to itself would come straight back here.
        KV_FAIL_IF(target == gameObject(), , "hit box '{}' forwards to itself: hit dropped", gameObject()->name());
        if (target) target->SendMessage(kGetDamage, d, engine::SendMessageOptions::DontRequireReceiver);
        return;
    }
    engine::Transform* root = transform()->root();
    // A hit without a source never counts as the same side, so it does full harm.
    const bool sameSide = source && source->gameObject()->CompareTag(root->gameObject()->tag());
    if (!sameSide) {
        if (IsDroppedPlayerShot(d)) return;
        Spawn(bloodSplash, d.hitPoint, kBloodLife);
        // Before the health drops, so the killing shot still finds a living body.
        root->gameObject()->SendMessage(kGetHit, source, engine::SendMessageOptions::DontRequireReceiver);
        if (auto* body = mainDamageRec.TryGet())
            body->GetDamage(DamageParams(source, d.hitPoint, d.pushForce, d.damage * damageMultiplyer));
        // Each counted hit overwrites these three, so after several hits in one frame the last
        // one's point, push and direction are used, not a sum.
        hitPoint = d.hitPoint;
        newForce = d.pushForce;
        forceVector = source ? transform()->position() - source->position() : engine::Vector3(0.0f);
    }
    // Reached by same-side hits as well: they cost no health here but still count towards tearing
    // the part off.
    if (detachable) gainedDamage += d.damage;
}

void DamageReciever::LateUpdate() {
    if (sendMessageMode) return;
    MainDamageReciever* body = mainDamageRec.TryGet();
    // The last push stays stored while the body lives, so the killing hit's force is still there
    // once `dead` is set. Clearing it after use keeps it from being added again every frame.
    if (body && body->dead) {
        if (auto* rb = thisRigidbody.TryGet()) {
            rb->AddForce(engine::Normalized(forceVector) * newForce, engine::ForceMode::VelocityChange);
            newForce = 0;
        }
    }
    // With `damageToDetach` at 1 the limit is 40: two hits of 25 in one frame make 50 and tear the
    // part off, while the same hits in separate frames do not, because the sum restarts at 0
    // below.
    if (gainedDamage > kDetachDamage * damageToDetach) Detach(hitPoint);
    gainedDamage = 0;
}

void DamageReciever::Detach(const engine::Vector3& position) {
    if (engine::Random::Range(0.0f, 100.0f) > 100 - kBulletTimeChance) {
        if (auto* gui = LevelControl::gameGui.TryGet()) gui->BulletTime(kBulletTimeSeconds);
    }
    if (auto* body = mainDamageRec.TryGet()) {
        // Called without a look at the remaining health, so losing one part is enough to end the
        // whole body.
        body->Kill();
        body->BloodyKillBonus();
    }
    transform()->SetLocalScale(kTornScale);
    Spawn(meatExplosion, position, kMeatLife);
}

}  // namespace korvane
