/*
 * Drives the fleeing boss as a small state machine. The state to run is a member function held in
 * currentAction, and the methods that change state set up the animation and the agent before they
 * install the next one. Start leads into the panic, the panic into running, and from there running
 * and resting alternate until the object destroys itself. The panic and running states share
 * lastMoveTimer, so entering either one resets it.
 */
#include "arenabots/tsantsa_runner.h"

#include <limits>

#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "engine/base/log.h"
#include "engine/math/vector.h"
#include "engine/scene/field_codec.h"
#include "interface/in_game_gui.h"

namespace korvane {

KV_REGISTER(TsantsaRunner) {
    t.Field("panicAnimation", &TsantsaRunner::panicAnimation)
        .Field("tiredAnimation", &TsantsaRunner::tiredAnimation)
        .Field("tsanPoint", &TsantsaRunner::tsanPoint)
        .Field("bossImage", &TsantsaRunner::bossImage)
        .Field("bossNameCode", &TsantsaRunner::bossNameCode);
    KV_STATE(TsantsaRunner, PanicState);
    KV_STATE(TsantsaRunner, RunningToTheEnd);
    KV_STATE(TsantsaRunner, TiredUpdate);
}

void TsantsaRunner::Start() {
    setBotUp();
    AddClip(panicAnimation, 30);
    AddClip(tiredAnimation, 31);
    // The knife looks for living bodies by this collider: the runner is never stabbed.
    if (engine::Collider* own = thisCollider.TryGet()) own->SetEnabled(false);
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) {
        bossNameCode = gui->GetMenuTranslatedString(bossNameCode);
        gui->SetBossHealthBar(bossImage, bossNameCode);
    }
    tsanPoint = engine::GameObject::Find(kPointName);
    KV_WARN_IF(!tsanPoint, "{} finds no {}: it has nowhere to run", gameObject()->name(), kPointName);
    StartPanic();
}

void TsantsaRunner::LegacyUpdate() {
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    const MainDamageReciever* rec = mainDamageRec.TryGet();
    if (gui != nullptr && rec != nullptr) gui->UpdateBossHealth(rec->health / rec->defaultHealth);
}

// A hit cuts short the panic or the rest and goes straight to running; who fired makes no
// difference.
void TsantsaRunner::GetHit(engine::Transform* /*shooter*/) {
    if (Dead()) return;
    PlayFlinch(0.1f);
    RunToTheEnd();
}

void TsantsaRunner::StartPanic() {
    CrossFade(panicAnimation, 0.1f);
    currentAction.Set(this, &TsantsaRunner::PanicState);
    lastMoveTimer.Reset();
}

void TsantsaRunner::PanicState() {
    if (lastMoveTimer.Seconds() <= Length(panicAnimation)) return;
    Blend(panicAnimation, 0, 0.3f);
    RunToTheEnd();
}

void TsantsaRunner::RunToTheEnd() {
    Blend(tiredAnimation, 0, 0.2f);
    // A hit during a run comes through here too: struck 5 s into it, the runner has another 6 s to
    // go before it can tire.
    lastMoveTimer.Reset();
    engine::NavMeshAgent* agent = Agent();
    engine::GameObject* point = tsanPoint.TryGet();
    if (agent != nullptr && agent->isActiveAndEnabled() && point != nullptr) {
        // GetTired stops the agent, so a run after a rest has to resume it.
        agent->Resume();
        agent->SetDestination(point->transform()->position());
    }
    currentAction.Set(this, &TsantsaRunner::RunningToTheEnd);
}

void TsantsaRunner::RunningToTheEnd() {
    // Tiring takes both more than 6 s of running and more than 12 m to the player. Rest ends below
    // 11 m, so at 11.5 m a runner keeps running and a resting one keeps resting, which stops it
    // flickering between the two.
    if (lastMoveTimer.Seconds() > kRunBeforeTiring && PlayerDistance() > kTiresBeyond) GetTired();
    // The point is only watched for while running.
    engine::GameObject* point = tsanPoint.TryGet();
    if (point != nullptr && engine::Distance(transform()->position(), point->transform()->position()) < kVanishWithin)
        engine::Destroy(gameObject());
}

void TsantsaRunner::GetTired() {
    StopAgent();
    CrossFade(tiredAnimation, 0.3f);
    currentAction.Set(this, &TsantsaRunner::TiredUpdate);
}

void TsantsaRunner::TiredUpdate() {
    if (PlayerDistance() < kRunsWithin) RunToTheEnd();
}

float TsantsaRunner::PlayerDistance() const {
    const engine::Transform* player = playerObject.TryGet();
    // With no player the distance is infinite: the runner tires once its 6 s are over and then
    // rests until it is hit.
    if (player == nullptr) return std::numeric_limits<float>::infinity();
    return engine::Distance(transform()->position(), player->position());
}

}  // namespace korvane
