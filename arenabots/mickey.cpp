/*
 * Runs the boss as a chain of steps held in `currentAction`: a Find step picks a spot and sends
 * him there, a Check step waits until he is in reach, and a timed step holds him for the length of
 * a clip before choosing the next Find. The hand props and launches come in through registered
 * methods, beside that chain. The timed steps share `lastActionTimer`, so whatever enters one must
 * reset it first. A lifted barrel is given links back to him, through which its blast can wound
 * him and start his reaction.
 */
#include "arenabots/mickey.h"

#include "arenabots/boss_steps.h"
#include "arenabots/mickey_barrels.h"
#include "enemies/damage_reciever.h"
#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "player/player_damage_reciever.h"

namespace korvane {

// Names used here tie saved fields and calls by name to the members. The spots, the barrel in hand
// and the throw count are left out, since they are set while he runs.
KV_REGISTER(Mickey) {
    t.Field("stoneThrowAnimation", &Mickey::stoneThrowAnimation)
        .Field("barrelThrowAnimation", &Mickey::barrelThrowAnimation)
        .Field("explosionReact", &Mickey::explosionReact)
        .Field("rightStone", &Mickey::rightStone)
        .Field("leftStone", &Mickey::leftStone)
        .Field("stonePrefab", &Mickey::stonePrefab)
        .Field("barrel", &Mickey::barrel)
        .Field("barrelPrefab", &Mickey::barrelPrefab)
        .Field("lHand", &Mickey::lHand)
        .Field("rHand", &Mickey::rHand)
        .Field("head", &Mickey::head)
        .Field("bossImage", &Mickey::bossImage)
        .Field("bossNameCode", &Mickey::bossNameCode)
        .Field("cutscene", &Mickey::cutscene)
        .Method(kKillPlayer, &Mickey::KillPlayer)
        .Method(kSetDamage, &Mickey::SetDamage)
        .Method(kKillMickey, &Mickey::KillMickey)
        .Method(kActivateCutscene, &Mickey::ActivateCutscene)
        .Method(kStoneRON, &Mickey::StoneRON)
        .Method(kStoneLON, &Mickey::StoneLON)
        .Method(kStoneROFF, &Mickey::StoneROFF)
        .Method(kStoneLOFF, &Mickey::StoneLOFF)
        .Method(kBarrelON, &Mickey::BarrelON)
        .Method(kBarrelOFF, &Mickey::BarrelOFF)
        .Method(kThrowLeftStone, &Mickey::ThrowLeftStone)
        .Method(kThrowRightStone, &Mickey::ThrowRightStone)
        .Method(kThrowBarrel, &Mickey::ThrowBarrel);
    // These are the functions this file puts into `currentAction`; a new step of the cycle belongs
    // in this list too.
    KV_STATE(Mickey, CheckPileDistance);
    KV_STATE(Mickey, ThrowingStones);
    KV_STATE(Mickey, CheckBarrelDistance);
    KV_STATE(Mickey, ThrowingBarrel);
    KV_STATE(Mickey, Reacting);
}

// --- life cycle --------------------------------------------------------------

void Mickey::AssignAnimations() {
    stabRotationTimer = Timer();
    thisAnimation = GetComponent<engine::Animation>();
    engine::Animation* anim = thisAnimation.TryGet();
    if (anim == nullptr) return;
    if (stayAnimation != nullptr) {
        anim->AddClip(stayAnimation);
        anim->CrossFade(engine::Name(stayAnimation->name()), 0);
    }
    // The second argument is the layer: throws at 25 cover walking and running, the explosion
    // reaction at 26 covers a throw, and flinches at 40 lie above them all.
    AddClip(walkAnimation, 2);
    AddClip(runAnimation, 1);
    AddClip(stoneThrowAnimation, 25);
    // The state is looked up by clip name, so the clip has to be added first. ThrowingStones
    // divides by the same speed to know when the clip is over.
    if (stoneThrowAnimation != nullptr)
        anim->State(engine::Name(stoneThrowAnimation->name())).SetSpeed(kStoneClipSpeed);
    AddClip(barrelThrowAnimation, 25);
    AddClip(explosionReact, 26);
    for (engine::AnimationClip* clip : getHitAnimations) {
        if (clip == nullptr) continue;
        AddClip(clip, 40);
        // Additive, so a flinch is laid over the current pose and does not replace a throw.
        anim->State(engine::Name(clip->name())).SetBlendMode(engine::AnimationBlendMode::Additive);
    }
}

// In place of the base's start: no chase, the throwing cycle instead.
void Mickey::Start() {
    setBotUp();
    if (engine::GameObject* video = cutscene.TryGet()) boss::DetachInPlace(video->transform());
    if (engine::GameObject* player = LevelControl::player.TryGet())
        playerDamRec = player->GetComponent<PlayerDamageReciever>();
    // The searches for living bodies must not find him.
    if (engine::Collider* own = thisCollider.TryGet()) own->SetEnabled(false);
    boss::ShowBar(bossImage, bossNameCode);
    stonePoints = engine::GameObject::Find(kStonePointsName);
    KV_WARN_IF(!stonePoints, "Mickey can't find stone points");
    barrelPoints = engine::GameObject::Find(kBarrelPointsName);
    KV_WARN_IF(!barrelPoints, "Mickey can't find barrel points");
    FindStonePile();
    // The hand props start hidden, and the same methods hide them again during the cycle.
    StoneROFF();
    StoneLOFF();
    BarrelOFF();
}

void Mickey::LegacyUpdate() { boss::UpdateBar(*this); }

// --- the throwing cycle --------------------------------------------------------

engine::Transform* Mickey::Farthest(engine::GameObject* points) const {
    const engine::Transform* player = playerObject.TryGet();
    if (points == nullptr || player == nullptr) return nullptr;
    engine::Transform* root = points->transform();
    engine::Transform* best = nullptr;
    // Below any real distance, so the first child is taken even when the player stands exactly on
    // it. A root without children gives null.
    float bestDistance = -1;
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* spot = root->GetChild(i);
        const float d = engine::Distance(spot->position(), player->position());
        if (d > bestDistance) {
            best = spot;
            bestDistance = d;
        }
    }
    return best;
}

void Mickey::WalkTo(engine::Transform* spot) {
    engine::NavMeshAgent* agent = Agent();
    // With no spot or no usable agent he gets no new destination, but the caller still moves on to
    // its Check step.
    if (spot == nullptr || agent == nullptr || !agent->isActiveAndEnabled()) return;
    // The throw or reaction before this walk stopped the agent, so it is resumed before it gets a
    // new destination.
    agent->Resume();
    agent->SetDestination(spot->position());
}

// Without spots he stands where he is.
void Mickey::FindStonePile() {
    currentStonePoint = Farthest(stonePoints.TryGet());
    WalkTo(currentStonePoint.TryGet());
    currentAction.Set(this, &Mickey::CheckPileDistance);
}

// Polls the straight distance to the pile, not the agent's own idea of arrival.
void Mickey::CheckPileDistance() {
    const engine::Transform* pile = currentStonePoint.TryGet();
    if (pile != nullptr && engine::Distance(transform()->position(), pile->position()) < kPileReach)
        StartThrowingStones();
}

void Mickey::StartThrowingStones() {
    // Counted on entry, so ThrowingStones already sees the current throw included.
    ++stoneThrowCount;
    StopAgent();
    lastActionTimer.Reset();
    CrossFade(stoneThrowAnimation, 0.2f);
    currentAction.Set(this, &Mickey::ThrowingStones);
}

void Mickey::ThrowingStones() {
    RotateToTarget();
    // The clip plays at 1.5 times its speed, so a 3 s clip is over after 2 s.
    if (lastActionTimer.Seconds() <= Length(stoneThrowAnimation) / kStoneClipSpeed) return;
    // After the first throw the count is 1 and he goes to a pile again; after the second it is 2
    // and he goes for a barrel.
    if (stoneThrowCount < kStoneThrowsPerBarrel) {
        FindStonePile();
    } else {
        FindBarrel();
    }
}

void Mickey::FindBarrel() {
    currentBarrelPoint = Farthest(barrelPoints.TryGet());
    WalkTo(currentBarrelPoint.TryGet());
    currentAction.Set(this, &Mickey::CheckBarrelDistance);
}

void Mickey::CheckBarrelDistance() {
    const engine::Transform* spot = currentBarrelPoint.TryGet();
    if (spot != nullptr && engine::Distance(transform()->position(), spot->position()) < kBarrelReach)
        StartThrowingBarrel();
}

void Mickey::StartThrowingBarrel() {
    // Drops any weight left from an earlier barrel throw at once, so the fade below starts from
    // nothing.
    Blend(barrelThrowAnimation, 0, 0);
    StopAgent();
    lastActionTimer.Reset();
    CrossFade(barrelThrowAnimation, 0.2f);
    currentAction.Set(this, &Mickey::ThrowingBarrel);
}

void Mickey::ThrowingBarrel() {
    RotateToTarget();
    if (lastActionTimer.Seconds() <= Length(barrelThrowAnimation)) return;
    // A finished barrel throw is the only place that clears the count; the way out through
    // Reacting leaves it as it is.
    stoneThrowCount = 0;
    FindStonePile();
}

// Reached from ThrowBarrel when the barrel is gone, and from MickeyBarrels::GetDamage when one
// blows up near him. It replaces whichever step was running, and Reacting then leads back to the
// stone pile.
void Mickey::ReactToExplosion() {
    StopAgent();
    lastActionTimer.Reset();
    Blend(barrelThrowAnimation, 0, 0);
    CrossFade(explosionReact, 0.2f);
    currentAction.Set(this, &Mickey::Reacting);
}

void Mickey::Reacting() {
    if (lastActionTimer.Seconds() > Length(explosionReact)) FindStonePile();
}

// --- hands ---------------------------------------------------------------------

void Mickey::Show(engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* o = go.TryGet()) o->SetActive(on);
}

void Mickey::StoneRON() { Show(rightStone, true); }
void Mickey::StoneLON() { Show(leftStone, true); }
void Mickey::StoneROFF() { Show(rightStone, false); }
void Mickey::StoneLOFF() { Show(leftStone, false); }
void Mickey::BarrelOFF() { Show(barrel, false); }

// Returns a unit vector, so the impulse is equally strong at every distance, or zero when there is
// no player, which leaves the thrown body without a push.
engine::Vector3 Mickey::ThrowDirection(const engine::Vector3& from) const {
    const engine::Transform* player = playerObject.TryGet();
    if (player == nullptr) return engine::Vector3(0.0f);
    const float d = engine::Distance(player->position(), transform()->position());
    // The distance is taken from his own position, not the hand. A player 10 m away is aimed at 2
    // m too high, which makes up for the drop in flight.
    const engine::Vector3 way = player->position() - from + engine::Vector3(0, kLobPerMetre * d, 0);
    return engine::Magnitude(way) < 0.00001f ? engine::Vector3(0.0f) : engine::Normalized(way);
}

void Mickey::ThrowStone(engine::GameObject* hand) {
    KV_FAIL_IF(hand == nullptr || stonePrefab == nullptr, , "Mickey has no stone to throw");
    const engine::Vector3 from = hand->transform()->position();
    engine::GameObject* stone = engine::Instantiate(stonePrefab, from, engine::kIdentity);
    engine::Rigidbody* body = stone != nullptr ? stone->GetComponent<engine::Rigidbody>() : nullptr;
    KV_FAIL_IF(body == nullptr, , "Mickey's stone has no rigid body");
    body->AddForce(ThrowDirection(from) * kStoneImpulse, engine::ForceMode::Impulse);
}

void Mickey::ThrowLeftStone() { ThrowStone(leftStone.TryGet()); }
void Mickey::ThrowRightStone() { ThrowStone(rightStone.TryGet()); }

// Puts a fresh barrel where the hand prop is. Its `barActive` stays false until ThrowBarrel, so in
// his hand it can be shot but does not go off by touch or nearness.
void Mickey::BarrelON() {
    engine::GameObject* hand = barrel.TryGet();
    KV_FAIL_IF(hand == nullptr || barrelPrefab == nullptr, , "Mickey has no barrel to lift");
    engine::Transform* place = hand->transform();
    engine::GameObject* lifted = engine::Instantiate(barrelPrefab, place->position(), place->rotation());
    newBarrel = lifted;
    if (lifted == nullptr) return;
    // GetDamage in MickeyBarrels needs all three links: where he stands, whose health to cut and
    // whom to tell to react.
    if (auto* script = lifted->GetComponent<MickeyBarrels>()) {
        script->mickey = transform();
        script->mickeyDamg = mainDamageRec;
        script->mickeyScript = this;
    }
    if (auto* body = lifted->GetComponent<engine::Rigidbody>()) {
        // Without gravity and kinematic, the barrel follows the hand and physics does not move it.
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
    // Made a sibling of the prop, so hiding the prop does not hide the barrel.
    lifted->transform()->SetParent(place->parent(), true);
    lifted->transform()->SetPositionAndRotation(place->position(), place->rotation());
}

// A barrel shot to pieces in his hand leaves him nothing to throw.
void Mickey::ThrowBarrel() {
    engine::GameObject* thrown = newBarrel.TryGet();
    if (thrown == nullptr) {
        ReactToExplosion();
        return;
    }
    const engine::Vector3 from = barrel ? barrel.TryGet()->transform()->position() : thrown->transform()->position();
    // Arms the barrel: from now on nearness to the player or any contact sets it off.
    if (auto* script = thrown->GetComponent<MickeyBarrels>()) script->barActive = true;
    // Freed from the hand first, or it would go on following his arm.
    thrown->transform()->SetParent(nullptr, true);
    if (auto* body = thrown->GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(true);
        // A kinematic body ignores forces, so this has to come before the impulse.
        body->SetIsKinematic(false);
        body->AddForce(ThrowDirection(from) * kBarrelImpulse, engine::ForceMode::Impulse);
    }
}

// --- hits and death ------------------------------------------------------------

void Mickey::GetHit(engine::Transform* /*shooter*/) {
    // The flinch leaves `currentAction` alone here, so a hit does not restart the cycle.
    if (!Dead()) PlayFlinch(0.1f);
}

void Mickey::SetDamage() { boss::HurtSelf(*this); }

void Mickey::KillPlayer() {
    if (PlayerDamageReciever* health = playerDamRec.TryGet()) health->Kill();
}

void Mickey::KillMickey() {
    if (MainDamageReciever* rec = mainDamageRec.TryGet()) rec->Kill();
}

void Mickey::KillMain() {
    if (!Dead()) boss::Die(*this);
}

void Mickey::ActivateCutscene() { boss::StartCutscene(*this, cutscene.TryGet()); }

void Mickey::explodeBody() {
    // Called by MickeyBarrels::GetDamage when a barrel's blast leaves him dead. Parts that no
    // longer exist are skipped.
    for (engine::Ref<DamageReciever>* part : {&lHand, &rHand, &head}) {
        if (DamageReciever* box = part->TryGet()) box->Detach(box->transform()->position());
    }
}

}  // namespace korvane
