/*
 * Runs the boss as a chain of steps held in currentAction: a saw start waits out its clip and
 * hands over to the chase, which ends in a grab or in the slow start. One timer, lastMoveTimer, is
 * restarted as a start, a chase, a grab or a stab begins, so it measures each of them in turn. A
 * stab takes two calls that share state: choosing the player's clip also stores the boss's clip
 * name and deathStab, which the stab and its waiting step then read. Clip events, bound by message
 * name, bring in the saw's sound, the blood and the deaths at their moment in a clip.
 */
#include "arenabots/corp.h"

#include "arenabots/boss_steps.h"
#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/physics/character_motor.h"
#include "engine/scene/field_codec.h"
#include "interface/orvik_gamepad.h"
#include "levels/track_scroller.h"
#include "player/player_damage_reciever.h"
#include "player/player_state_machine.h"

namespace korvane {

KV_REGISTER(Corp) {
    t.Field("videoTrigger", &Corp::videoTrigger)
        .Field("fastChainsawStart", &Corp::fastChainsawStart)
        .Field("slowChainsawStart", &Corp::slowChainsawStart)
        .Field("chainsawTrack", &Corp::chainsawTrack)
        .Field("simpleHitAnimation", &Corp::simpleHitAnimation)
        .Field("killAnimation", &Corp::killAnimation)
        .Field("target", &Corp::target)
        .Field("corpStabbedAnimation", &Corp::corpStabbedAnimation)
        .Field("corpKilledAnimation", &Corp::corpKilledAnimation)
        .Field("chaseTime", &Corp::chaseTime)
        .Field("playerGetHitAnimation", &Corp::playerGetHitAnimation)
        .Field("playerGetKilledAnimation", &Corp::playerGetKilledAnimation)
        .Field("playerDoHitAnimation", &Corp::playerDoHitAnimation)
        .Field("playerKillAnimation", &Corp::playerKillAnimation)
        .Field("bossImage", &Corp::bossImage)
        .Field("bossNameCode", &Corp::bossNameCode)
        .Field("knifeIcon", &Corp::knifeIcon)
        .Field("blood", &Corp::blood)
        .Field("cutscene", &Corp::cutscene)
        .Field("chAudio", &Corp::chAudio)
        .Field("chainsawStarter", &Corp::chainsawStarter)
        .Field("chainsawWork", &Corp::chainsawWork)
        .Field("chainsawFullspeed", &Corp::chainsawFullspeed)
        .Field("chainsawStop", &Corp::chainsawStop)
        .Method(kChainsawStart, &Corp::ChainsawStart)
        .Method(kChainsawStop, &Corp::ChainsawStop)
        .Method(kChainsawFullSpeed, &Corp::ChainsawFullSpeed)
        .Method(kChainsawStarter, &Corp::ChainsawStarter)
        .Method(kBloodStart, &Corp::BloodStart)
        .Method(kBloodStop, &Corp::BloodStop)
        .Method(kKillPlayer, &Corp::KillPlayer)
        .Method(kSetDamage, &Corp::SetDamage)
        .Method(kKillCorp, &Corp::KillCorp)
        .Method(kActivateCutscene, &Corp::ActivateCutscene);
    // The steps this class itself puts into currentAction; a new one set there belongs in this
    // list too.
    KV_STATE(Corp, StartingChainsawFast);
    KV_STATE(Corp, StartingChainsawSlow);
    KV_STATE(Corp, MakingAttack);
    KV_STATE(Corp, StabbingState);
}

// --- life cycle --------------------------------------------------------------

// In place of the base's start: no chase until the saw runs.
void Corp::Start() {
    setBotUp();
    boss::DetachInPlace(videoTrigger.TryGet());
    if (engine::GameObject* video = cutscene.TryGet()) boss::DetachInPlace(video->transform());
    // Looked up once. Without a player at this point both references stay empty, and BotAttack
    // goes back to Follow instead of grabbing.
    if (engine::GameObject* player = LevelControl::player.TryGet()) {
        playerDamRec = player->GetComponent<PlayerDamageReciever>();
        playerState = player->GetComponent<PlayerStateMachine>();
    }
    StartChainsawFast();
    SetRootCollider(false);
    // bossNameCode comes back translated, so a second call would look up the translation as if it
    // were a code.
    boss::ShowBar(bossImage, bossNameCode);
}

// The bar is fed the health ratio on each update, 70 of 100 giving 0.7, so no damage path has to
// report to it.
void Corp::LegacyUpdate() { boss::UpdateBar(*this); }

// Hit clips overlay whatever the boss does, so a flinch breaks nothing.
void Corp::AssignAnimations() {
    ArenaBot::AssignAnimations();
    engine::Animation* anim = thisAnimation.TryGet();
    KV_FAIL_IF(anim == nullptr, , "{} has no animation: it cannot fight", gameObject()->name());
    // The slow start sits at 19, one below the stab reactions at 20 that interrupt it, and the
    // killing grab at 21; the flinches further down go to 40.
    const struct {
        engine::AnimationClip* clip;
        int layer;
    } own[] = {{fastChainsawStart, 20}, {slowChainsawStart, 19},    {simpleHitAnimation, 20},
               {killAnimation, 21},     {corpStabbedAnimation, 20}, {corpKilledAnimation, 20}};
    // A missing clip is only warned about: the loop goes on, so the other clips still get their
    // layers.
    for (const auto& [clip, layer] : own) {
        KV_WARN_IF(clip == nullptr, "{} lacks one of its fight clips", gameObject()->name());
        AddClip(clip, layer);
    }
    for (engine::AnimationClip* clip : getHitAnimations) {
        if (clip == nullptr) continue;
        engine::AnimationState& s = anim->State(engine::Name(clip->name()));
        s.SetLayer(40);
        s.SetBlendMode(engine::AnimationBlendMode::Additive);
    }
}

// --- saw starts --------------------------------------------------------------

void Corp::StartChainsawFast() {
    // Silences the saw and halts the chain left over from the step before. The working sound comes
    // back only with ChainsawStart, which a clip event has to call.
    ChainsawStop();
    CrossFade(fastChainsawStart, 0.3f);
    lastMoveTimer.Reset();
    StopAgent();
    currentAction.Set(this, &Corp::StartingChainsawFast);
    SetRootCollider(false);
}

void Corp::StartingChainsawFast() {
    if (lastMoveTimer.Seconds() <= Length(fastChainsawStart)) return;
    // Following measures chaseTime on this same timer. Without the restart a 2 s start clip would
    // leave only 8 s of a 10 s chase.
    lastMoveTimer.Reset();
    // A grab leaves the agent disabled and nothing between it and this line enables it again, so
    // the chase depends on this call.
    SetAgentEnabled(true);
    ResumeAgent();
    Follow();
}

void Corp::StartChainsawSlow() {
    ChainsawStop();
    // Icon and root collider go on together: the player is shown the knife just while there is a
    // body for it to hit.
    ShowKnifeIcon(true);
    SetRootCollider(true);
    CrossFade(slowChainsawStart, 0.2f);
    lastMoveTimer.Reset();
    StopAgent();
    currentAction.Set(this, &Corp::StartingChainsawSlow);
}

void Corp::StartingChainsawSlow() {
    if (lastMoveTimer.Seconds() <= Length(slowChainsawStart)) return;
    lastMoveTimer.Reset();
    SetAgentEnabled(true);
    ResumeAgent();
    // Closes the stab window when nobody used it. A stab replaces this step before it gets here,
    // which is why Stab closes the window itself.
    ShowKnifeIcon(false);
    SetRootCollider(false);
    Follow();
}

// --- chase and grab ----------------------------------------------------------

void Corp::Following() {
    // Tested before the clock, so a player within reach is grabbed even when chaseTime has just
    // run out.
    if (InStraightView() && InAttackRadius()) {
        BotAttack();
        return;
    }
    // Comes before the repath test: when both times have passed, the slow start wins.
    if (lastMoveTimer.Seconds() > chaseTime) {
        StartChainsawSlow();
    } else if (searchTimer.Seconds() > kRepath) {
        Follow();
    }
}

void Corp::BotAttack() {
    StopAgent();
    SetAgentEnabled(false);
    PlayerStateMachine* state = playerState.TryGet();
    PlayerDamageReciever* health = playerDamRec.TryGet();
    engine::Transform* player = playerObject.TryGet();
    KV_FAIL_IF(state == nullptr || health == nullptr || player == nullptr, Follow(), "{} finds no player to grab",
               gameObject()->name());
    LerpPosRotInv(player);
    state->CameraDisaim();
    if (PlayerStateMachine* hub = PlayerStateMachine::stateMachine.TryGet()) {
        if (OrvikGamepad* pad = hub->joystick.TryGet()) pad->TryToDisaim();
    }
    // Drops the speed the player ran in with, which would otherwise carry on into the grab.
    if (engine::CharacterMotor* motor = state->charMot.TryGet()) motor->movement.velocity = engine::Vector3(0.0f);
    engine::AnimationClip* bossClip = simpleHitAnimation;
    playerCurrentClip = playerGetHitAnimation;
    // Both clips must change together, as they show one grab from two sides. At 30 health the
    // killing pair is chosen, at 31 the simple one; nothing is taken from the player here.
    if (health->health <= kKillingGrabHealth) {
        bossClip = killAnimation;
        playerCurrentClip = playerGetKilledAnimation;
    }
    CrossFade(bossClip, 0.2f);
    // The two lengths are kept apart because the player may be let go before the boss has
    // finished.
    animationTime = Length(bossClip);
    playerAnimationTime = Length(playerCurrentClip);
    state->ExternalActionForced(playerCurrentClip, playerAnimationTime, gameObject(), false);
    state->PlaceRelativeExternal(target.TryGet(), false, true);
    lastMoveTimer.Reset();
    currentAction.Set(this, &Corp::MakingAttack);
}

void Corp::MakingAttack() {
    PlayerStateMachine* state = playerState.TryGet();
    if (state != nullptr) {
        if (engine::CharacterMotor* motor = state->charMot.TryGet()) motor->canControl = false;
    }
    // With a boss clip of 3 s and a player clip of 2 s, the player is released from 2 s on, at
    // each update, and once more after 3 s, when the saw restarts. ReleasePlayer must therefore
    // bear repeated calls. If the player's clip is the longer one, the boss's end cuts it short.
    if (lastMoveTimer.Seconds() > animationTime) {
        ReleasePlayer();
        StartChainsawFast();
    } else if (lastMoveTimer.Seconds() > playerAnimationTime) {
        ReleasePlayer();
    }
}

void Corp::ReleasePlayer() {
    PlayerStateMachine* state = playerState.TryGet();
    if (state == nullptr) return;
    state->EndExternalAction(true);
    state->StopExternalPositionChange();
}

// --- knife -------------------------------------------------------------------

engine::AnimationClip* Corp::ReturnBackstabAnimation() {
    // More than a query: it settles the stab's outcome and must run before Stab, which plays the
    // clip named here. With 100 default health, 31 survives and 30 does not. If each survived stab
    // costs a full fifth, stabs at 100, 80, 60 and 40 are survived and the one at 20 kills. A boss
    // without a damage receiver gets the killing clip.
    const MainDamageReciever* rec = mainDamageRec.TryGet();
    if (rec != nullptr && rec->health > kKillingStabShare * rec->defaultHealth) {
        corpCurrentStabAnimation = corpStabbedAnimation != nullptr ? corpStabbedAnimation->name() : "";
        playerStabAnimation = playerDoHitAnimation;
        return playerDoHitAnimation;
    }
    // Nothing here clears this again: from now on StabbingState never leads back to the chase.
    deathStab = true;
    corpCurrentStabAnimation = corpKilledAnimation != nullptr ? corpKilledAnimation->name() : "";
    playerStabAnimation = playerKillAnimation;
    ChainsawFullSpeed();
    return playerKillAnimation;
}

void Corp::FrontStab(engine::Transform* shooter) { Stab(shooter, true); }

void Corp::BackStab(engine::Transform* shooter) { Stab(shooter, false); }

void Corp::Stab(engine::Transform* shooter, bool front) {
    if (Dead()) return;
    ShowKnifeIcon(false);
    SetRootCollider(false);
    // Fades out the start clip that the stab has interrupted, since its own step no longer runs to
    // its end.
    Blend(slowChainsawStart, 0, 0.1f);
    StopAgent();
    SetAgentEnabled(false);
    engine::Animation* anim = thisAnimation.TryGet();
    if (anim != nullptr && !corpCurrentStabAnimation.empty())
        anim->CrossFade(engine::Name(corpCurrentStabAnimation), 0.2f);
    const MainDamageReciever* rec = mainDamageRec.TryGet();
    // The same test as in ReturnBackstabAnimation; change both together, or the boss is lined up
    // for one outcome while playing the other.
    const bool survives = rec != nullptr && rec->health > kKillingStabShare * rec->defaultHealth;
    if (front) {
        if (engine::Transform* player = playerObject.TryGet()) LerpPosRotInv(player);
    } else if (shooter != nullptr) {
        // Only a survived back stab uses LerpPosRot; a killing one is lined up with LerpPosRotInv,
        // like a stab from the front.
        if (survives) {
            LerpPosRot(shooter);
        } else {
            LerpPosRotInv(shooter);
        }
    }
    lastMoveTimer.Reset();
    currentAction.Set(this, &Corp::StabbingState);
}

// After the killing stab the boss waits here for its clip's "KillCorp".
void Corp::StabbingState() {
    if (deathStab) return;
    const engine::Animation* anim = thisAnimation.TryGet();
    const engine::AnimationState* s = anim != nullptr && !corpCurrentStabAnimation.empty()
                                          ? anim->GetState(engine::Name(corpCurrentStabAnimation))
                                          : nullptr;
    // Without a clip state the length counts as 0, so the boss recovers almost at once instead of
    // getting stuck here.
    if (lastMoveTimer.Seconds() <= (s != nullptr ? s->length() : 0.0f)) return;
    // Only the survived clip needs clearing, as a killing stab has already returned above.
    Blend(corpStabbedAnimation, 0, 0);
    SetAgentEnabled(true);
    ResumeAgent();
    ReviveAnimations();
    // Comes last because it stops the agent again and sets the next step, replacing this one.
    StartChainsawFast();
}

// --- hits and death ----------------------------------------------------------

void Corp::GetHit(engine::Transform* /*shooter*/) {
    if (!Dead()) PlayFlinch(0.1f);
}

void Corp::KillMain() {
    // Keeps a second death from scheduling the video again.
    if (Dead()) return;
    ShowKnifeIcon(false);
    ChainsawStop();
    boss::Die(*this);
}

// Reached through the delayed call that boss::Die leaves pending; without a cutscene object
// nothing is sent.
void Corp::ActivateCutscene() { boss::StartCutscene(*this, cutscene.TryGet()); }

// --- clip events ---------------------------------------------------------------

void Corp::PlaySaw(engine::AudioClip* clip) {
    engine::AudioSource* saw = chAudio.TryGet();
    if (saw == nullptr) return;
    // The working and the full-speed sound share one source, so starting either replaces the
    // other.
    saw->clip = clip;
    saw->Play();
}

void Corp::ChainsawStart() {
    if (TrackScroller* chain = chainsawTrack.TryGet()) chain->StartScroll();
    PlaySaw(chainsawWork);
}

void Corp::ChainsawStop() {
    engine::AudioSource* saw = chAudio.TryGet();
    if (saw != nullptr) saw->Stop();
    // Stands between two tests of the source so that the chain halts even on a boss without sound.
    // The stop sound follows Stop, so that Stop cannot cut it off.
    if (TrackScroller* chain = chainsawTrack.TryGet()) chain->StopScroll();
    if (saw == nullptr) return;
    if (chainsawStop != nullptr) saw->PlayOneShot(chainsawStop);
}

// Changes the sound alone; whether the chain scrolls is left as it was.
void Corp::ChainsawFullSpeed() { PlaySaw(chainsawFullspeed); }

void Corp::ChainsawStarter() {
    engine::AudioSource* saw = chAudio.TryGet();
    if (saw != nullptr && chainsawStarter != nullptr) saw->PlayOneShot(chainsawStarter);
}

void Corp::BloodStart() {
    if (engine::ParticleSystem* spray = blood.TryGet()) spray->Play();
}

void Corp::BloodStop() {
    if (engine::ParticleSystem* spray = blood.TryGet()) spray->Stop();
}

void Corp::KillPlayer() {
    // Kills outright, whatever health is left: the grab only chose the clip, and the player lives
    // until this event.
    if (PlayerDamageReciever* health = playerDamRec.TryGet()) health->Kill();
}

// With 100 default health this asks for 20 damage, through the receiver's usual GetDamage.
void Corp::SetDamage() { boss::HurtSelf(*this); }

void Corp::KillCorp() {
    // Ends the wait after a killing stab. The boss may still hold up to 30 of 100 health, so it is
    // killed directly rather than by damage.
    if (MainDamageReciever* rec = mainDamageRec.TryGet()) rec->Kill();
}

// --- helpers -------------------------------------------------------------------

void Corp::ShowKnifeIcon(bool on) {
    // The icon is only a sign: without one the stab window still opens, as the collider is
    // switched separately.
    if (engine::GameObject* icon = knifeIcon.TryGet()) icon->SetActive(on);
}

void Corp::SetRootCollider(bool on) {
    if (engine::Collider* own = thisCollider.TryGet()) own->SetEnabled(on);
}

}  // namespace korvane
