#include "arenabots/arena_zil.h"

#include "arenabots/grenade_steps.h"
#include "enemies/ai_sound_manager.h"
#include "enemies/main_damage_reciever.h"
#include "engine/scene/field_codec.h"
#include "player/arena_zil_grenade.h"

namespace korvane {

KV_REGISTER(ArenaZil) {
    t.Field("shootAnimation", &ArenaZil::shootAnimation)
        .Field("punchAnimation", &ArenaZil::punchAnimation)
        .Field("canShoot", &ArenaZil::canShoot)
        .Field("disaccuracy", &ArenaZil::disaccuracy)
        .Field("lastShotTime", &ArenaZil::lastShotTime)
        .Field("bulletPrefab", &ArenaZil::bulletPrefab)
        .Field("fireSpot", &ArenaZil::fireSpot)
        .Method(kMakeSingleShot, &ArenaZil::MakeSingleShot);
    KV_STATE(ArenaZil, ShootProcess);
    KV_STATE(ArenaZil, BreakingOutProcess);
}

void ArenaZil::LegacyAwake() {
    AddClip(shootAnimation, 6);
    AddClip(punchAnimation, 7);
    sound = GetComponent<engine::AudioSource>();
}

void ArenaZil::ShootAction() {
    if (TargetDistance() < kPunchWithin) {
        HitPlayer();
        return;
    }
    CrossFade(shootAnimation, 0.1f);
    StopAgent();
    lastMoveTimer.Reset();
    currentAction.Set(this, &ArenaZil::ShootProcess);
}

// The throwing clip paces the throws; its event lets the grenade go.
void ArenaZil::ShootProcess() {
    RotateToTarget();
    if (lastMoveTimer.Seconds() > Length(shootAnimation)) Follow();
}

bool ArenaZil::CanShoot() { return grenades::CanShoot(canShoot, lastShotTime, customFireRate); }

// Whether the punch hurts is its clip's: an event may call "HurtTarget".
void ArenaZil::HitPlayer() {
    CrossFade(punchAnimation, 0.2f);
    lastActionTimer.Reset();
    currentAction.Set(this, &ArenaZil::BreakingOutProcess);
}

void ArenaZil::BreakingOutProcess() {
    RotateToTarget();
    if (lastActionTimer.Seconds() > Length(punchAnimation)) Follow();
}

bool ArenaZil::Lose(float amount) {
    MainDamageReciever* rec = mainDamageRec.TryGet();
    if (rec == nullptr) return false;
    rec->health -= amount;
    if (rec->health >= 0) return false;
    rec->Kill();
    return true;
}

// The grenade flies even when the throw cost the zil its life.
void ArenaZil::MakeSingleShot() {
    Lose(kThrowCost);
    grenades::Throw<ArenaZilGrenade>(*this, bulletPrefab, fireSpot.TryGet(), kImpulse);
}

void ArenaZil::FrontStab(engine::Transform* shooter) { BackStab(shooter); }

void ArenaZil::BackStab(engine::Transform* /*shooter*/) {
    if (Dead()) return;
    StopAgent();
    if (!Lose(kStabCost)) HitPlayer();
}

// A flinch only shows: it never breaks off a throw or a punch.
void ArenaZil::GetHit(engine::Transform* /*shooter*/) {
    if (Dead()) return;
    CrossFade(RandomClip(getHitAnimations), 0.1f);
    if (AISoundManager* voice = soundManager.TryGet()) voice->HitSound();
}

}  // namespace korvane
