/*
 * Handles a soldier's gun from setup to reload. Start gathers the parts and then lets the settings
 * table overwrite the numbers. CanShoot keeps the fire rate and stamps the shot's time, while Fire
 * checks nothing but the magazine, so the rate holds only if CanShoot is asked before each shot.
 * Fire casts the rays, spreads the noise, plays the effects and counts the round. ReloadAni covers
 * the sound and movement of a reload, and Reload alone refills the magazine.
 */
#include "enemies/ubot_weapon.h"

#include "core/damage_params.h"
#include "enemies/gun_volley.h"
#include "enemies/ubot.h"
#include "enemies/ubot_animation.h"
#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "engine/physics/physics.h"
#include "player/player_messages.h"

namespace korvane {

namespace {
constexpr float kMuzzleHeight = 1.6f;  // m above the soldier's base
// The sum 256 + 512 + 2048, one bit per layer.
constexpr int kShotMask = 2816;        // the player 8, level geometry 9, hit boxes 11
constexpr int kNoiseMask = 8192;  // living bodies, layer 13
constexpr float kPushForce = 20;
constexpr float kFlashTime = 0.05f;
constexpr float kReloadVolume = 0.5f;
const engine::Name kShootState{"Shoot"};
const engine::Name kReloadClip{"Reload"};
}  // namespace

// TurnLightOff is registered as a method because TurnLightOn schedules it by name.
KV_REGISTER(UbotWeapon) {
    t.Field("damage", &UbotWeapon::damage)
        .Field("customFireRate", &UbotWeapon::customFireRate)
        .Field("customFireDistance", &UbotWeapon::customFireDistance)
        .Field("magazineSize", &UbotWeapon::magazineSize)
        .Field("disaccuracy", &UbotWeapon::disaccuracy)
        .Field("maxDistance", &UbotWeapon::maxDistance)
        .Field("loudRadius", &UbotWeapon::loudRadius)
        .Field("flash", &UbotWeapon::flash)
        .Field("muzzleRenderer", &UbotWeapon::muzzleRenderer)
        .Field("shootRadius", &UbotWeapon::shootRadius)
        .Field("weaponSound", &UbotWeapon::weaponSound)
        .Field("weaponReloadSound", &UbotWeapon::weaponReloadSound)
        .Field("weaponType", &UbotWeapon::weaponType)
        .Method(kTurnLightOff, &UbotWeapon::TurnLightOff);
}

void UbotWeapon::Start() {
    sound = GetComponent<engine::AudioSource>();
    mobAni = GetComponent<UbotAnimation>();
    // One ray is the fallback for a kind whose table lines give no "Directions"; a line that does
    // replaces it in ParseSettingsFile.
    directions.assign(1, engine::Vector3(0.0f));
    if (customFireRate == 0) {
        const auto* anim = GetComponent<engine::Animation>();
        const auto* shoot = anim != nullptr ? anim->GetState(kShootState) : nullptr;
        // Without the clip the rate stays 0, and CanShoot then passes as soon as any time has gone
        // by since the last shot.
        customFireRate = shoot != nullptr ? shoot->length() : 0.0f;
    }
    // The model is searched only when both parts are unset; a scene that sets one of them gets no
    // lookup for the other.
    if (!muzzleRenderer && !flash) {
        // A gun without its muzzle parts still fires, only without a flash.
        const std::string& who = gameObject()->name();
        if (auto* gun = weapon.TryGet()) {
            muzzle = gun->Find("Muzzle");
            fleshLight = gun->Find("Flash");
            if (auto* m = muzzle.TryGet()) muzzleRenderer = m->GetComponent<engine::Renderer>();
            if (auto* f = fleshLight.TryGet()) flash = f->GetComponent<engine::Light>();
            KV_WARN_IF(!muzzleRenderer, "the gun of '{}' has no \"Muzzle\" renderer: it fires without a muzzle flash",
                       who);
            KV_WARN_IF(!flash, "the gun of '{}' has no \"Flash\" light: it fires without a light", who);
        } else {
            engine::Log::Warning(
                fmt::format("'{}' has no gun model in its hand: it fires without a muzzle flash", who));
        }
    }
    // Has to come before the parsing, which writes the soldier's attack distance through this
    // reference.
    bot = GetComponent<Ubot>();
    ParseSettingsFile();
}

// Asking has a side effect: a true answer uses up the interval, even if no shot follows. With a
// rate of 0.2 and the last shot at 5.0, a query at 5.1 fails and changes only canShoot, while one
// at 5.25 passes and moves lastShotTime to 5.25.
bool UbotWeapon::CanShoot() {
    const float now = engine::Time::time();
    canShoot = now - lastShotTime;
    if (!(canShoot > customFireRate)) return false;
    lastShotTime = now;
    return true;
}

void UbotWeapon::Fire(const engine::Vector3& aimDirection) {
    if (bulletsLeft >= 1) {
        engine::Transform* self = transform();
        // The offset is turned with the soldier, so the muzzle height follows its own up axis when
        // it is tilted.
        const engine::Vector3 origin = self->position() + self->TransformDirection({0, kMuzzleHeight, 0});
        const int reach = volley::Aim(*self, disaccuracy, shootRadius, directions);
        // A single ray leaves radius as it was; only a fan stores its forward length.
        if (directions.size() >= 2) radius = reach;
        // The rays start inside the soldier's own body and their mask includes hit boxes, so its
        // colliders must be off while they are cast. Any exit added before TurnCollidersOn would
        // leave the soldier impossible to hit.
        TurnCollidersOff();
        volley::Fire({.origin = origin,
                      .aim = aimDirection,
                      .reach = maxDistance,
                      .mask = kShotMask,
                      .source = self,
                      .push = kPushForce,
                      .damage = damage},
                     directions);
        TurnCollidersOn();
        LoudSphere();
        if (auto* ani = mobAni.TryGet()) ani->AnimateShoot();
        TurnLightOn();
        auto* source = sound.TryGet();
        if (weaponSound != nullptr && source != nullptr) source->PlayOneShot(weaponSound, 1.0f);
    }
    // Runs on a dry pull too: the last round takes the count from 1 to 0, and the next pull takes
    // it to -1 without a shot.
    --bulletsLeft;
}

void UbotWeapon::LoudSphere() {
    const SoundParemeters noise(transform(), 1);
    // The message goes out per collider, so a body with two colliders on this layer hears the shot
    // twice. Bodies without a handler are passed over.
    for (engine::Collider* c : engine::Physics::OverlapSphere(transform()->position(), loudRadius, kNoiseMask))
        c->gameObject()->SendMessage(kHearSound, noise, engine::SendMessageOptions::DontRequireReceiver);
}

void UbotWeapon::TurnCollidersOff() { SetCollidersEnabled(false); }

// Also switches on a collider that was off before the shot.
void UbotWeapon::TurnCollidersOn() { SetCollidersEnabled(true); }

void UbotWeapon::SetCollidersEnabled(bool enabled) {
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>()) c->SetEnabled(enabled);
}

void UbotWeapon::TurnLightOn() {
    // Drops the switch-off still pending from the previous shot. With shots 0.03 s apart it would
    // otherwise end the new flash after 0.02 s.
    CancelInvoke(kTurnLightOff);
    if (auto* light = flash.TryGet()) light->SetEnabled(true);
    if (auto* picture = muzzleRenderer.TryGet()) {
        engine::Transform* t = picture->transform();
        const engine::Vector3 euler = t->localEulerAngles();
        // A random roll about the picture's own axis keeps successive flashes from looking the
        // same.
        t->SetLocalEulerAngles({euler.x, euler.y, static_cast<float>(engine::Random::Range(0, 360))});
        picture->SetEnabled(true);
    }
    Invoke(kTurnLightOff, kFlashTime);
}

void UbotWeapon::TurnLightOff() {
    if (auto* light = flash.TryGet()) light->SetEnabled(false);
    if (auto* picture = muzzleRenderer.TryGet()) picture->SetEnabled(false);
}

void UbotWeapon::ReloadAni() {
    auto* source = sound.TryGet();
    if (weaponReloadSound != nullptr && source != nullptr) source->PlayOneShot(weaponReloadSound, kReloadVolume);
    auto* gun = weapon.TryGet();
    auto* anim = gun != nullptr ? gun->GetComponent<engine::Animation>() : nullptr;
    if (anim != nullptr && anim->HasState(kReloadClip)) anim->CrossFade(kReloadClip);
}

// Sets a full magazine from any count, -1 included; rounds left over are not added on top.
void UbotWeapon::Reload() { bulletsLeft = magazineSize; }

}  // namespace korvane
