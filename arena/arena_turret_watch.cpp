// The standing turret: opening, watching, tracking and firing, its damage and
// its end.
#include <algorithm>

#include "arena/arena_turret.h"
#include "enemies/damage_reciever.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"

namespace korvane {

namespace {
constexpr const char* kEnemyTag = "Gangster";
// Shots pass the default and ignore-raycast layers, the player and the items.
constexpr int kShotMask = ~((1 << 0) | (1 << 1) | (1 << 8) | (1 << 10));

// A null template spawns nothing, so both the sparks and the explosion may be left unset. The
// delayed Destroy gives each spawned object a life of the given seconds, so callers need not keep
// a handle to it.
void SpawnFor(const engine::Template* original, const engine::Vector3& at, float seconds) {
    if (!original) return;
    if (engine::GameObject* go = engine::Instantiate(original, at, engine::kIdentity)) engine::Destroy(go, seconds);
}
}  // namespace

// Starts the chain of steps held in currentAction. Each step installs its own successor:
// Activating gives way to CheckForEnemies, which swaps back and forth with TrackEnemy until Fire
// spends the last round and DeactiveSeq parks the turret in Wait.
void ArenaTurret::ActivateTurret() {
    if (auto* clips = thisAnimation.TryGet()) clips->Play(turret_clips::kOpen);
    lastActionTimer.Reset();
    currentAction.Set(this, &ArenaTurret::Activating);
}

void ArenaTurret::Activating() {
    if (lastActionTimer.Seconds() <= ClipLength(turret_clips::kOpen)) return;
    currentAction.Set(this, &ArenaTurret::CheckForEnemies);
    // From here on the head is turned by code.
    if (auto* clips = thisAnimation.TryGet()) clips->SetEnabled(false);
}

void ArenaTurret::CheckForEnemies() {
    if (FoundEnemy()) currentAction.Set(this, &ArenaTurret::TrackEnemy);
}

void ArenaTurret::TrackEnemy() {
    if (!FoundEnemy()) currentAction.Set(this, &ArenaTurret::CheckForEnemies);
    RotateAxisToEnemy();
    engine::Transform* head = yAxis.TryGet();
    // fireRate is a pause in seconds, not shots per second: at 0.25 a new shot needs more than a
    // quarter of a second since lastShotTime. The barrel lies along the head's negative right
    // axis, hence the minus sign.
    if (head && engine::Time::time() - lastShotTime > fireRate) Fire(-head->right());
}

// Picks the nearest collider that carries the enemy tag, has a clear line to the head and stands
// inside the view arc, and stores it in targetObject. With viewDistance 20 and candidates at 12, 8
// and 10, best goes 20, 12, 8, and the last one is skipped.
bool ArenaTurret::FoundEnemy() {
    const std::vector<engine::Collider*> bodies =
        engine::Physics::OverlapSphere(transform()->position(), viewDistance, onlyBots);
    if (bodies.empty()) {
        targetObject = nullptr;
        return false;
    }
    engine::Transform* head = yAxis.TryGet();
    const engine::Vector3 eye = head ? head->position() : transform()->position();
    float best = viewDistance;
    bool found = false;
    for (engine::Collider* body : bodies) {
        if (body->gameObject() == gameObject() || !body->CompareTag(kEnemyTag)) continue;
        const engine::Vector3 at = body->transform()->position();
        // The line runs from a point kSightHeight above the enemy's pivot to the head, and any hit
        // on the level mask rules the enemy out.
        if (engine::Physics::Linecast(at + engine::Vector3(0, kSightHeight, 0), eye, kLevelMask)) continue;
        if (!InViewAngle(body->transform())) continue;
        const float d = engine::Distance(at, transform()->position());
        if (d >= best) continue;
        best = d;
        targetObject = body->transform();
        found = true;
    }
    return found;
}

// Measures on the flat, so height differences don't matter, and from the turret's base rather than
// its head, so the arc stays put while the head turns. The angle has no sign, so a viewAngle of 60
// covers 120 degrees in all. An enemy straight above or below has no flat direction and counts as
// angle 0.
bool ArenaTurret::InViewAngle(engine::Transform* enemy) {
    engine::Vector3 toEnemy = enemy->position() - transform()->position();
    engine::Vector3 facing = -transform()->right();
    toEnemy.y = 0;
    facing.y = 0;
    const float angle = engine::SqrMagnitude(toEnemy) == 0 ? 0.0f : engine::Angle(toEnemy, facing);
    return angle < viewAngle;
}

void ArenaTurret::RotateAxisToEnemy() {
    engine::Transform* target = targetObject.TryGet();
    engine::Transform* head = yAxis.TryGet();
    if (!target || !head) return;
    // pointer trails the target instead of jumping to it. The clamp caps the step at the whole
    // distance, so a long frame lands on the target and not past it.
    pointer = engine::Lerp(pointer, target->position(), std::clamp(kAimRate * engine::Time::deltaTime(), 0.0f, 1.0f));
    relativePos = pointer + engine::Vector3(0, kAimHeight, 0) - transform()->position();
    // LookRotation aims the forward axis, but the barrel is the negative right axis. The extra 90
    // degrees about y make up the difference: a target straight along z gives a yaw of 90, which
    // points negative right along z.
    lookToRot = engine::LookRotation(relativePos) * engine::Euler(0, 90, 0);
    const engine::Vector3 own = head->eulerAngles();
    // Only the yaw is taken over; the head keeps its own pitch and roll.
    head->SetEulerAngles(engine::Vector3(own.x, engine::EulerAngles(lookToRot).y, own.z));
}

// Spends one round whether or not it hits. Each axis of the direction gets its own random offset,
// and damage is dealt only if the struck collider itself carries a DamageReciever. With
// bulletsLeft at 1 the count drops to 0 and the closing begins.
void ArenaTurret::Fire(const engine::Vector3& dir) {
    const engine::Vector3 origin = transform()->position() + transform()->rotation() * engine::Vector3(0, 1, 0);
    engine::Vector3 direction = dir;
    direction.x += engine::Random::Range(-disaccuracy, disaccuracy);
    direction.y += engine::Random::Range(-disaccuracy, disaccuracy);
    direction.z += engine::Random::Range(-disaccuracy, disaccuracy);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, direction, hit, viewDistance + kShotReachBeyondView, kShotMask)) {
        engine::Collider* struck = hit.collider.TryGet();
        if (auto* box = struck ? struck->GetComponent<DamageReciever>() : nullptr)
            box->GetDamage(DamageParams(transform(), hit.point, kPushForce, damage * DamageFactor()));
    }
    lastShotTime = engine::Time::time();
    if (auto* source = sound.TryGet(); source && weaponSound) source->PlayOneShot(weaponSound);
    --bulletsLeft;
    LoudSphere();
    TurnLightOn();
    if (bulletsLeft < 1) DeactiveSeq();
}

void ArenaTurret::LoudSphere() {
    const SoundParemeters noise(transform(), kPanicForce);
    for (engine::Collider* body : engine::Physics::OverlapSphere(transform()->position(), loudRadius, onlyBots))
        body->gameObject()->SendMessage(kHearSound, noise, engine::SendMessageOptions::DontRequireReceiver);
}

// Only the flash's own call is dropped: the closing's "Kill" stays due.
void ArenaTurret::TurnLightOn() {
    // Without this, the switch-off still pending from the previous shot would cut the new flash
    // short.
    CancelInvoke(kTurnLightOff);
    if (auto* light = flash.TryGet()) light->SetEnabled(true);
    if (auto* mesh = muzzle.TryGet()) {
        engine::Vector3 turn = mesh->transform()->localEulerAngles();
        turn.z = static_cast<float>(engine::Random::Range(0, 360));
        mesh->transform()->SetLocalEulerAngles(turn);
        mesh->SetEnabled(true);
    }
    Invoke(kTurnLightOff, kFlashSeconds);
}

void ArenaTurret::TurnLightOff() {
    if (auto* light = flash.TryGet()) light->SetEnabled(false);
    if (auto* mesh = muzzle.TryGet()) mesh->SetEnabled(false);
}

// Hits are ignored while the turret is picked up, or when the shooter's tag equals that of the
// turret's root. A hit whose source is gone still counts.
void ArenaTurret::GetDamage(const DamageParams& params) {
    if (pickedUp) return;
    const engine::Transform* source = params.shootSource.TryGet();
    if (source && source->tag() == transform()->root()->tag()) return;
    SpawnFor(sparks, params.hitPoint, kDebrisSeconds);
    // The cast drops the fraction, so 100 less 12.5 leaves 87, and a remainder of 0.5 becomes 0
    // and finishes the turret.
    health = static_cast<int>(static_cast<float>(health) - params.damage);
    if (health <= 0) Kill();
}

void ArenaTurret::DeactiveSeq() {
    if (auto* clips = thisAnimation.TryGet()) {
        // Activating switched the animation off, so it has to come back on before the closing clip
        // can play.
        clips->SetEnabled(true);
        clips->Play(turret_clips::kClose);
    }
    midAction = true;
    lastActionTimer.Reset();
    currentAction.Set(this, &ArenaTurret::Wait);
    Invoke(kKill, ClipLength(turret_clips::kClose) + kCloseToBlast);
}

// Once only: a hit can finish it while its closing's own "Kill" is still due.
void ArenaTurret::Kill() {
    if (exploded_) return;
    exploded_ = true;
    SpawnFor(explosion, transform()->position(), kDebrisSeconds);
    // The object vanishes at once but is destroyed only after kRemainsSeconds, so LoudSphere can
    // still use its transform below.
    gameObject()->SetActive(false);
    engine::Destroy(gameObject(), kRemainsSeconds);
    LoudSphere();
}

}  // namespace korvane
