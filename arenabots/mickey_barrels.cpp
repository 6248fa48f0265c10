/*
 * Blows the barrel up along two separate paths. Once armed by `barActive`, the physics step or a
 * contact hurts a near player; damage from outside counts down `barrelHealth` and then hurts the
 * boss instead. Both paths end in Explode, whose `exploded_` flag shuts out the other one.
 */
#include "arenabots/mickey_barrels.h"

#include "arenabots/mickey.h"
#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "engine/math/vector.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "player/player_damage_reciever.h"

namespace korvane {

KV_REGISTER(MickeyBarrels) {
    t.Field("particles", &MickeyBarrels::particles)
        .Field("sparks", &MickeyBarrels::sparks)
        .Field("barrelHealth", &MickeyBarrels::barrelHealth)
        .Field("barrelAudio", &MickeyBarrels::barrelAudio)
        .Method(kGetDamage, &MickeyBarrels::GetDamage);
}

void MickeyBarrels::Start() {
    if (engine::GameObject* p = LevelControl::player.TryGet()) {
        player = p->transform();
        playerDamg = p->GetComponent<PlayerDamageReciever>();
    }
    damg = DamageParams(transform(), transform()->position(), 0, kDamage);
}

bool MickeyBarrels::PlayerNear() const {
    const engine::Transform* target = player.TryGet();
    return target != nullptr && engine::Distance(target->position(), transform()->position()) < kReach;
}

void MickeyBarrels::HurtPlayer() {
    PlayerDamageReciever* health = playerDamg.TryGet();
    if (health == nullptr) return;
    health->GetDamage(damg);
    // If the full 30 comes off, a player at 50 is left with 20, under 22, and is killed outright;
    // one at 52 keeps 22 and lives.
    if (!health->dead && health->health < kFatalBelow) health->Kill();
}

// The sound outlives the barrel.
void MickeyBarrels::PlayBlastSound() {
    engine::AudioSource* blast = barrelAudio.TryGet();
    if (blast == nullptr) return;
    // Unparented first, since destroying the barrel takes its children with it.
    blast->transform()->SetParent(nullptr, true);
    blast->Play();
    engine::Destroy(blast->gameObject(), kSoundLife);
}

void MickeyBarrels::Explode() {
    exploded_ = true;
    if (particles != nullptr) {
        if (engine::GameObject* blast = engine::Instantiate(particles, transform()->position(), engine::kIdentity))
            engine::Destroy(blast, kBlastLife);
    }
    engine::Destroy(gameObject());
}

void MickeyBarrels::FixedUpdate() {
    if (!barActive || exploded_ || !PlayerNear()) return;
    PlayBlastSound();
    HurtPlayer();
    Explode();
}

void MickeyBarrels::OnCollisionEnter(const engine::Collision& /*collision*/) {
    if (!barActive || exploded_) return;
    if (PlayerNear()) {
        HurtPlayer();
        PlayBlastSound();
    }
    // Any contact breaks an armed barrel, even far from the player, who is then unhurt.
    Explode();
}

void MickeyBarrels::GetDamage(const DamageParams& /*d*/) {
    if (damaged || exploded_) return;
    const engine::Vector3 at = transform()->position();
    if (sparks != nullptr) {
        if (engine::GameObject* burst =
                engine::Instantiate(sparks, at + engine::Vector3(0, kSparksHeight, 0), engine::kIdentity))
            engine::Destroy(burst, kSparksLife);
    }
    // Starting at 3, the first two hits only throw sparks and the third goes on to the blast.
    if (--barrelHealth > 0) return;
    damaged = true;
    Explode();
    // This can still follow Explode because the destroyed barrel stays usable until the end of the
    // frame.
    PlayBlastSound();
    const engine::Transform* boss = mickey.TryGet();
    MainDamageReciever* bossHealth = mickeyDamg.TryGet();
    if (boss == nullptr || bossHealth == nullptr || engine::Distance(boss->position(), at) >= kReach) return;
    // A boss with a default health of 400 is dealt 100.
    bossHealth->GetDamage(DamageParams(transform(), at, 0, kBossShare * bossHealth->defaultHealth));
    Mickey* script = mickeyScript.TryGet();
    if (script == nullptr) return;
    script->ReactToExplosion();
    // Read after the damage above, so it also sees a death this blast caused.
    if (bossHealth->dead) script->explodeBody();
}

}  // namespace korvane
