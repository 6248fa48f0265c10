/*
 * Sets the turret up, decides whom it hunts, and takes damage until it is destroyed. `Start` finds
 * the joints and then applies the side, and `Update` runs whichever state `currentAction` holds,
 * beginning with `CheckForEnemies`. Hits and stabs lower the same whole-number `health`, and at
 * zero or below both end in `Kill`, which shows the explosion, hides the body and makes a noise.
 */
#include "enemies/sentry.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/math/color.h"
#include "engine/physics/physics.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace korvane {

namespace {
constexpr const char* kYawJointPath = "Tripod/YAxis";
constexpr const char* kBarrelJointPath = "XAxis";
constexpr int kNoiseMask = 1 << 13;  // living bodies
constexpr float kEffectLife = 1;     // s
constexpr float kWreckLife = 10;     // s before a destroyed sentry is removed
constexpr int kBackStabDamage = 30;
constexpr int kFrontStabDamage = 10;
const engine::Color kHostileLight{1, 0, 0, 1};
const engine::Color kFriendlyLight{0, 1, 0, 1};
}  // namespace

KV_REGISTER(Sentry) {
    t.Field("currentEnemies", &Sentry::currentEnemies)
        .Field("viewDistance", &Sentry::viewDistance)
        .Field("viewAngle", &Sentry::viewAngle)
        .Field("rotateMaxAngle", &Sentry::rotateMaxAngle)
        .Field("rotateSpeed", &Sentry::rotateSpeed)
        .Field("rotateSide", &Sentry::rotateSide)
        .Field("loudRadius", &Sentry::loudRadius)
        .Field("damage", &Sentry::damage)
        .Field("fireRate", &Sentry::fireRate)
        .Field("explosion", &Sentry::explosion)
        .Field("sparks", &Sentry::sparks)
        .Field("weaponSound", &Sentry::weaponSound)
        .Field("reprogrammed", &Sentry::reprogrammed)
        .Field("allEnemiesTags", &Sentry::allEnemiesTags)
        .Field("onlyBotTags", &Sentry::onlyBotTags)
        .Field("health", &Sentry::health)
        .Method(kGetDamage, &Sentry::GetDamage)
        .Method(kKill, &Sentry::Kill)
        .Method(kBackStab, &Sentry::BackStab)
        .Method(kFrontStab, &Sentry::FrontStab)
        .Method(kTurnLightOff, &Sentry::TurnLightOff);
    KV_STATE(Sentry, CheckForEnemies);
    KV_STATE(Sentry, RotateToTargetOverTime);
    KV_STATE(Sentry, TrackEnemy);
}

Sentry::Sentry() { currentAction.Set(this, &Sentry::CheckForEnemies); }

void Sentry::Start() {
    currentAction.Set(this, &Sentry::CheckForEnemies);
    AssignTransforms();
    AssignEnemies();
}

// Searches downwards: the yaw joint by its path, the barrel joint below it, then the muzzle and
// lights below the barrel. Both joints are required, since the combat code uses them without a
// check, so lacking one disables the component. The other parts are optional and are tested at
// each use.
void Sentry::AssignTransforms() {
    yAxis = transform()->Find(kYawJointPath);
    if (engine::Transform* yaw = yAxis.TryGet()) xAxis = yaw->Find(kBarrelJointPath);
    if (!yAxis || !xAxis) {
        // Without its joints it cannot aim: it stands as a prop.
        engine::Log::Error(fmt::format("the sentry '{}' has no \"{}/{}\": it stays still", gameObject()->name(),
                                       kYawJointPath, kBarrelJointPath));
        SetEnabled(false);
        return;
    }
    engine::Transform* barrel = xAxis.Get();
    if (engine::Transform* m = barrel->Find("Muzzle")) muzzle = m->GetComponent<engine::MeshRenderer>();
    if (engine::Transform* f = barrel->Find("Flash")) flash = f->GetComponent<engine::Light>();
    if (engine::Transform* r = barrel->Find("Redlight")) redLight = r->GetComponent<engine::Light>();
    sound = GetComponent<engine::AudioSource>();
    rotateTimer = Timer();
}

// Takes everything that depends on the side from `reprogrammed`: the tags hunted, the lamp colour
// and the sentry's own tag. Change the flag first and call this after it, or the three keep the
// old side.
void Sentry::AssignEnemies() {
    enemyTags = reprogrammed ? onlyBotTags : allEnemiesTags;
    if (engine::Light* light = redLight.TryGet()) light->SetColor(reprogrammed ? kFriendlyLight : kHostileLight);
    gameObject()->SetTag(reprogrammed ? kReprogrammedTag : kHostileTag);
}

void Sentry::Update() { currentAction(); }

void Sentry::GetDamage(const DamageParams& d) {
    const engine::Transform* attacker = d.shootSource.TryGet();
    // A source with the tag of the sentry's root object does no harm; a hit whose source is null
    // or gone skips this test and counts.
    if (attacker != nullptr && attacker->gameObject()->tag() == transform()->root()->gameObject()->tag()) return;
    Effect(sparks, d.hitPoint);
    // The health is whole: a fraction of a hit is lost, towards zero.
    health = static_cast<int>(std::trunc(static_cast<float>(health) - d.damage));
    // 100 less a hit of 0.5 is 99.5 and is kept as 99, while 1 less 0.5 becomes 0 and destroys the
    // sentry.
    if (health <= 0) Kill();
}

void Sentry::BackStab(engine::Transform* /*stabber*/) { Stabbed(kBackStabDamage); }

void Sentry::FrontStab(engine::Transform* /*stabber*/) { Stabbed(kFrontStabDamage); }

// From the default health of 100, stabs from behind leave 70, 40, 10 and then -20, so the fourth
// destroys it; from the front it takes ten.
void Sentry::Stabbed(int amount) {
    Effect(sparks, xAxis ? xAxis->position() : transform()->position());
    health -= amount;
    if (health <= 0) Kill();
}

void Sentry::Kill() {
    Effect(explosion, xAxis ? xAxis->position() : transform()->position());
    gameObject()->SetActive(false);
    // The removal is delayed, so the transform is still there for `LoudSphere` to read.
    engine::Destroy(gameObject(), kWreckLife);
    LoudSphere();
}

void Sentry::LoudSphere() {
    const SoundParemeters noise(transform(), 1);
    for (engine::Collider* c : engine::Physics::OverlapSphere(transform()->position(), loudRadius, kNoiseMask))
        c->gameObject()->SendMessage(kHearSound, noise, engine::SendMessageOptions::DontRequireReceiver);
}

void Sentry::Effect(const engine::Template* effect, const engine::Vector3& where) {
    if (effect == nullptr) return;
    if (engine::GameObject* made = engine::Instantiate(effect, where, engine::kIdentity))
        engine::Destroy(made, kEffectLife);
}

}  // namespace korvane
