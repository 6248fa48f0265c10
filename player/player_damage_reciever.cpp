/*
 * Keeps the player's health and decides between a wound, critical mode and death. GetDamage lowers
 * health; the first drop below critHealth is caught there and starts critical mode, with a spell
 * of invincibility. Each Update until death, HealthRestore waits out the pause since the last
 * counted hit, heals, and ends critical mode, which allows the next rescue. allowCritMode is false
 * throughout that mode and also drives the heartbeat. Kill hands the body over to the ragdoll.
 */
#include "player/player_damage_reciever.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/global.h"
#include "core/ragdoll.h"
#include "core/statics_reset.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/resources/resources.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "interface/in_game_gui.h"
#include "player/animation_controller.h"
#include "player/diff_data.h"
#include "player/player_messages.h"
#include "player/player_state_machine.h"
#include "player/sound_manager.h"

namespace korvane {

namespace {
constexpr const char* kCameraObject = "PlayerCamera";
constexpr const char* kBloodTemplate = "Prefabs/Particles/BloodOrigin";
constexpr const char* kOneBeat = "Sounds/Player/OneHeartBeat";
constexpr const char* kHeartBeatEnd = "Sounds/Player/HeartBeatEnd";
constexpr float kBloodLife = 1;
constexpr float kFullHealth = 100;
constexpr float kStraightAhead = 180;  // degrees: the attacker faces the camera's view
}  // namespace

// "GetDamage" and "Kill" come from hazards, enemies and the fall watcher; the
// clip events call AnimationHurt and InjectHealthPack; InvSet is a developer control.
KV_REGISTER(PlayerDamageReciever) {
    t.Field("health", &PlayerDamageReciever::health)
        .Field("showBlood", &PlayerDamageReciever::showBlood)
        .Field("restoreHealthAfter", &PlayerDamageReciever::restoreHealthAfter)
        .Field("healSound", &PlayerDamageReciever::healSound)
        .Field("critHealth", &PlayerDamageReciever::critHealth)
        .Method(kGetDamage, &PlayerDamageReciever::GetDamage)
        .Method(kKill, &PlayerDamageReciever::Kill)
        .Method(kAnimationHurt, &PlayerDamageReciever::AnimationHurt)
        .Method(kInjectHealthPack, &PlayerDamageReciever::InjectHealthPack)
        .Method(kInvSet, &PlayerDamageReciever::InvSet);
}

InGameGUI* PlayerDamageReciever::Gui() { return Global::gameGUI.TryGet(); }

void PlayerDamageReciever::Awake() {
    StaticsReset::SceneFilling();
    Global::damRec = this;
    // Indexes all four tables, so each needs an entry for every difficulty.
    const int d = DiffData::Difficulty();
    damageMultiplyer = DiffData::damageMultiplyer[d];
    restoreHealthUpon = DiffData::restoreHealthUpon[d];
    critModeUpon = DiffData::critModeUpon[d];
    healthRestoreSpeed = DiffData::healthRestoreSpeed[d];
}

void PlayerDamageReciever::Start() {
    engine::GameObject* camera = engine::GameObject::Find(kCameraObject);
    KV_WARN_IF(!camera, "no {} to measure where hits come from: every hit counts in full", kCameraObject);
    playerCamera = camera ? camera->transform() : nullptr;
    bloodSplash = engine::Resources::Load<engine::Template>(kBloodTemplate);
    thisAni = GetComponent<engine::Animation>();
    state = GetComponent<PlayerStateMachine>();
    // Needs thisAni, found above, to switch the animation on.
    SetPhysicsOff();
    oneBeatSound = engine::Resources::Load<engine::AudioClip>(kOneBeat);
    endHeartbeat = engine::Resources::Load<engine::AudioClip>(kHeartBeatEnd);
}

void PlayerDamageReciever::Update() {
    if (deadByFall) {
        // The fall's speed is handed to the bodies once; clearing the flag keeps it from being
        // added again next frame.
        if (auto* machine = state.TryGet()) SetFallVelocity(machine->lastVelocity);
        deadByFall = false;
    }
    // Runs before the heartbeat, so a recovery in this frame already silences it.
    if (!dead) HealthRestore();
    if (!allowCritMode && !dead) MakeBeatSound();
}

void PlayerDamageReciever::GetDamage(const DamageParams& damage) {
    if (auto* sounds = GetComponent<SoundManager>()) sounds->PlayerHitSound();
    InGameGUI* gui = Gui();
    // A record without an attacker came from where it hit.
    const engine::Transform* source = damage.shootSource.TryGet();
    const engine::Vector3 attacker = source ? source->position() : damage.hitPoint;
    if (debugImmortal) {
        if (gui) gui->ShowDamageRing(attacker);
        return;
    }
    // Invincibility spares health and leaves the restore timer running, but the blood, the hit
    // animation and the screen effect below still show.
    if (!temporaryInvincible) {
        float angle = kStraightAhead;
        if (const engine::Transform* camera = playerCamera.TryGet())
            angle = engine::Angle(camera->position() - attacker, camera->forward());
        // The angle lies between the attacker-to-camera line and the view: 180 for an attacker
        // straight ahead, 90 at the side, 0 behind. A hit of 40 from the side with a multiplier of
        // 1 costs 20.
        health -= damage.damage * angle / kStraightAhead * damageMultiplyer;
        healthRestoreTimer.Reset();
        if (gui) {
            gui->ShowDamageRing(attacker);
            gui->UpdateHealthText(health);
        }
        // However hard the hit, it cannot kill while allowCritMode is set: with critHealth at 10,
        // a hit of 500 on full health leaves 10. Death by damage takes another hit before
        // recovery.
        if (health < critHealth && allowCritMode) {
            health = critHealth;
            CriticalDamage();
        }
    }
    if (showBlood) {
        if (bloodSplash) {
            if (auto* blood = engine::Instantiate(bloodSplash, damage.hitPoint, engine::kIdentity))
                engine::Destroy(blood, kBloodLife);
        }
        if (auto* body = GetComponent<AnimationController>()) body->AnimateGettingHit();
    }
    if (gui) gui->ShowScreenBlood();
    if (health <= 0 && !dead) Kill();
}

// Restarting the restore timer gives the full restoreHealthAfter of invincibility, since
// HealthRestore lifts it when that pause is over. critHealth must not lie above critModeUpon, or
// the mode would end on the next Update.
void PlayerDamageReciever::CriticalDamage() {
    allowCritMode = false;
    healthRestoreTimer.Reset();
    heartBeatTimer.Reset();
    temporaryInvincible = true;
    if (InGameGUI* gui = Gui()) {
        gui->lockScreenBlood = true;
        gui->BlinkFindCoverText();
    }
}

void PlayerDamageReciever::HealthRestore() {
    const bool pauseOver = healthRestoreTimer.Seconds() > restoreHealthAfter;
    if (pauseOver) {
        temporaryInvincible = false;
        // Healing stops at restoreHealthUpon, not at full health; the last step may pass it
        // slightly.
        if (health < restoreHealthUpon) health += engine::Time::deltaTime() * healthRestoreSpeed;
    }
    // Regeneration that stops exactly on the threshold would otherwise keep
    // the heartbeat going for good.
    const bool stoppedAtThreshold = pauseOver && health >= restoreHealthUpon && restoreHealthUpon >= critModeUpon;
    InGameGUI* gui = Gui();
    if (health > critModeUpon || stoppedAtThreshold) {
        // True on the first pass after critical mode, so the closing sound plays once.
        if (!allowCritMode) {
            PlayOnSoundSet(endHeartbeat, true);
            if (gui) gui->StopBlinkingText();
        }
        allowCritMode = true;
        if (gui) gui->lockScreenBlood = false;
    }
    if (gui) gui->UpdateHealthText(health);
}

void PlayerDamageReciever::MakeBeatSound() {
    // The clip's own length spaces the beats. CriticalDamage resets the timer, so the first beat
    // comes one length later.
    const float beat = oneBeatSound ? oneBeatSound->length() : 0;
    if (heartBeatTimer.Seconds() > beat) {
        PlayOnSoundSet(oneBeatSound, false);
        heartBeatTimer.Reset();
    }
}

// Shares the SoundManager's source, so stopFirst cuts off whatever else that source is playing.
void PlayerDamageReciever::PlayOnSoundSet(engine::AudioClip* clip, bool stopFirst) {
    auto* sounds = GetComponent<SoundManager>();
    engine::AudioSource* source = sounds ? sounds->audioSrc.TryGet() : nullptr;
    if (!source) return;
    if (stopFirst) source->Stop();
    if (clip) source->PlayOneShot(clip);
}

void PlayerDamageReciever::Kill() {
    // Traps, bosses and the fall watcher may all kill in one frame: die once.
    if (dead) return;
    if (auto* sounds = GetComponent<SoundManager>()) sounds->PlayerDeathSound();
    PlayerStateMachine* machine = state.TryGet();
    if (machine) machine->KillMain();
    // A player hiding in a closet stays animated.
    if (!machine || !machine->lockPhysics) SetPhysicsOn();
    // Ends healing and the heartbeat in Update and blocks a second Kill.
    dead = true;
    if (InGameGUI* gui = Gui()) StartCoroutine(gui->SetDeathScreen());
    else engine::Log::Error("no InGameGUI for the death screen: the level does not reload");
}

void PlayerDamageReciever::SetPhysicsOff() {
    SetRagdoll(gameObject(), false);
    if (auto* ani = thisAni.TryGet()) ani->SetEnabled(true);
}

// The animation goes off as the ragdoll comes on, because both would otherwise drive the same
// bones.
void PlayerDamageReciever::SetPhysicsOn() {
    gameObject()->SetLayer(kDeadLayer);
    SetRagdoll(gameObject(), true, kDeadLayer);
    if (auto* ani = thisAni.TryGet()) ani->SetEnabled(false);
}

void PlayerDamageReciever::SetFallVelocity(const engine::Vector3& vel) {
    engine::Log::Message(fmt::format("({:.1f}, {:.1f}, {:.1f})", vel.x, vel.y, vel.z));
    // A velocity change ignores mass, so light and heavy limbs gain the same speed and the body
    // falls as one.
    for (auto* body : GetComponentsInChildren<engine::Rigidbody>())
        body->AddForce(vel, engine::ForceMode::VelocityChange);
}

// Takes the normal path with the player as the source, so invincibility and the angle share apply
// here too.
void PlayerDamageReciever::AnimationHurt(float val) {
    GetDamage(DamageParams(transform(), transform()->position(), 0, val));
}

void PlayerDamageReciever::InjectHealthPack() {
    PlayOnSoundSet(healSound, false);
    // From zero or more this gives exactly 100. Critical mode is not ended here but by the next
    // HealthRestore, once health is above critModeUpon.
    health = std::min(health + kFullHealth, kFullHealth);
    if (InGameGUI* gui = Gui()) {
        gui->UpdateHealthText(health);
        gui->ShowScreenHeal();
    }
}

void PlayerDamageReciever::InvSet(bool val) { debugImmortal = val; }

}  // namespace korvane
