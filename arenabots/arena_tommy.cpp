/*
 * Runs the grenadier's attack as two states: AimingProcess turns to the target while the aim clip
 * is held, then InAiming throws whenever the interval allows. Losing sight or reach ends the
 * attack and returns to the chase. The interval check and the throw are shared grenade helpers.
 */
#include "arenabots/arena_tommy.h"

#include "arenabots/grenade_steps.h"
#include "engine/scene/field_codec.h"
#include "player/zil_grenade.h"

namespace korvane {

KV_REGISTER(ArenaTommy) {
    t.Field("aimAnimation", &ArenaTommy::aimAnimation)
        .Field("shootAnimation", &ArenaTommy::shootAnimation)
        .Field("weapon", &ArenaTommy::weapon)
        .Field("weaponSound", &ArenaTommy::weaponSound)
        .Field("canShoot", &ArenaTommy::canShoot)
        .Field("disaccuracy", &ArenaTommy::disaccuracy)
        .Field("lastShotTime", &ArenaTommy::lastShotTime)
        .Field("bulletPrefab", &ArenaTommy::bulletPrefab)
        .Field("fireSpot", &ArenaTommy::fireSpot);
    KV_STATE(ArenaTommy, AimingProcess);
    KV_STATE(ArenaTommy, InAiming);
}

void ArenaTommy::LegacyAwake() {
    AddClip(aimAnimation, 5);
    AddClip(shootAnimation, 6);
    sound = GetComponent<engine::AudioSource>();
}

void ArenaTommy::MainRevive() {
    // The base revival comes first; the aim pose is then faded out, since death may have come in
    // the middle of aiming.
    ArenaBot::MainRevive();
    Blend(aimAnimation, 0, 0.3f);
}

void ArenaTommy::AimWeapon() {
    StopAgent();
    CrossFade(aimAnimation, 0.2f);
    // AimingProcess measures the hold from this reset.
    lastMoveTimer.Reset();
    currentAction.Set(this, &ArenaTommy::AimingProcess);
}

void ArenaTommy::AimingProcess() {
    RotateToTarget();
    // With a 1 s aim clip the first throw can come only after 1.5 s.
    if (lastMoveTimer.Seconds() > kAimHold * Length(aimAnimation)) currentAction.Set(this, &ArenaTommy::InAiming);
}

void ArenaTommy::InAiming() {
    // Both tests must hold on each pass; between throws the bot keeps turning with its target and
    // stays in this state.
    if (InStraightView() && InAttackRadius()) {
        RotateToTarget();
        if (CanShoot()) {
            // A zero fade starts the throwing clip at once, in step with the grenade.
            CrossFade(shootAnimation, 0);
            MakeSingleShot();
        }
        return;
    }
    Blend(aimAnimation, 0, 0.3f);
    Follow();
}

// canShoot is the stored time since the last throw, not a flag; the answer is the return value.
bool ArenaTommy::CanShoot() { return grenades::CanShoot(canShoot, lastShotTime, customFireRate); }

void ArenaTommy::MakeSingleShot() { grenades::Throw<ZilGrenade>(*this, bulletPrefab, fireSpot.TryGet(), kImpulse); }

}  // namespace korvane
