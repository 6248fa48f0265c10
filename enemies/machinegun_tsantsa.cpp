/*
 * Runs the minigun boss as two state machines side by side, `barrelAction` for the barrels and
 * `currentAction` for the turret, both stepped by Update. Start puts both in Wait, fills the
 * health and books StartFire after 1 s and ShowBossGUI after 13 s. GetDamage lowers the health
 * that Update shows on the bar, and asks for the end scene once it falls below zero.
 */
#include "enemies/machinegun_tsantsa.h"

#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "interface/in_game_gui.h"

namespace korvane {

namespace {
constexpr float kShowBarAfter = 13;  // s after the start
constexpr float kFirstFireAfter = 1;
const engine::Name kSittingClip{"SittingInMachinegun"};
}  // namespace

KV_REGISTER(MachinegunTsantsa) {
    t.Field("leftBarrel", &MachinegunTsantsa::leftBarrel)
        .Field("rightBarrel", &MachinegunTsantsa::rightBarrel)
        .Field("sparks", &MachinegunTsantsa::sparks)
        .Field("destinationObj", &MachinegunTsantsa::destinationObj)
        .Field("tsantsaAni", &MachinegunTsantsa::tsantsaAni)
        .Field("muzzleSet", &MachinegunTsantsa::muzzleSet)
        .Field("rotationSpeed", &MachinegunTsantsa::rotationSpeed)
        .Field("damage", &MachinegunTsantsa::damage)
        .Field("disaccuracy", &MachinegunTsantsa::disaccuracy)
        .Field("verticalDisaccuracy", &MachinegunTsantsa::verticalDisaccuracy)
        .Field("defaultHealth", &MachinegunTsantsa::defaultHealth)
        .Field("bossImage", &MachinegunTsantsa::bossImage)
        .Field("bossNameCode", &MachinegunTsantsa::bossNameCode)
        .Field("cutscene", &MachinegunTsantsa::cutscene)
        .Field("tsaAudio", &MachinegunTsantsa::tsaAudio)
        .Field("startSound", &MachinegunTsantsa::startSound)
        .Field("endSound", &MachinegunTsantsa::endSound)
        .Field("shootSound", &MachinegunTsantsa::shootSound)
        .Field("lostPlayerOnce", &MachinegunTsantsa::lostPlayerOnce)
        .Method(kGetDamage, &MachinegunTsantsa::GetDamage)
        .Method(kShowBossGUI, &MachinegunTsantsa::ShowBossGUI)
        .Method(kStartFire, &MachinegunTsantsa::StartFire);
    KV_STATE(MachinegunTsantsa, Wait);
    KV_STATE(MachinegunTsantsa, StartingBarrels);
    KV_STATE(MachinegunTsantsa, StoppingBarrels);
    KV_STATE(MachinegunTsantsa, CheckIfNotVisible);
    KV_STATE(MachinegunTsantsa, LostPlayer);
    KV_STATE(MachinegunTsantsa, Searching);
    KV_STATE(MachinegunTsantsa, TurnOnPlayer);
}

// Both actions point to a real state from construction, so calling them is valid even before Start
// has run.
MachinegunTsantsa::MachinegunTsantsa() {
    currentAction.Set(this, &MachinegunTsantsa::Wait);
    barrelAction.Set(this, &MachinegunTsantsa::Wait);
}

void MachinegunTsantsa::Start() {
    currentAction.Set(this, &MachinegunTsantsa::Wait);
    barrelAction.Set(this, &MachinegunTsantsa::Wait);
    barrelTimer = Timer();
    lastActionTimer = Timer();
    if (engine::GameObject* player = LevelControl::player.TryGet()) playerObj = player->transform();
    KV_WARN_IF(!playerObj, "the minigun boss '{}' finds no player: it holds its aim", gameObject()->name());
    health = defaultHealth;
    // The code is overwritten by its translation, so from here on the field holds the text that
    // the bar shows. Without an interface it keeps the code.
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) bossNameCode = gui->GetMenuTranslatedString(bossNameCode);
    if (engine::Animation* ani = tsantsaAni.TryGet()) ani->Play(kSittingClip);
    Invoke(kShowBossGUI, kShowBarAfter);
    Invoke(kStartFire, kFirstFireAfter);
}

void MachinegunTsantsa::ShowBossGUI() {
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    KV_FAIL_IF(gui == nullptr, , "ShowBossGUI: the level has no interface for the boss bar");
    gui->SetBossHealthBar(bossImage, bossNameCode);
    // Set only after the bar has been set up. Until then, or if there was no interface, Update
    // leaves the bar alone.
    updateBossStats = true;
}

void MachinegunTsantsa::Update() {
    // The order matters: the turning comes after `currentAction`, so a state that changes
    // `rotateToPlayer` takes effect in the same frame.
    BarrelRotation();
    barrelAction();
    currentAction();
    if (rotateToPlayer) RotateTurretToPlayer();
    // With a default of 400 and 300 left the bar gets 0.75; a default of 0 or less gives 0 instead
    // of a division by zero. The interface is fetched anew each frame, so the update is skipped
    // while there is none.
    if (updateBossStats)
        if (InGameGUI* gui = LevelControl::gameGui.TryGet())
            gui->UpdateBossHealth(defaultHealth > 0 ? health / defaultHealth : 0.0f);
}

// The attacker is not looked at: whatever reaches this method costs health in full, with no
// multiplier or side check.
void MachinegunTsantsa::GetDamage(const DamageParams& d) {
    MakeSparks(d.hitPoint);
    health -= d.damage;
    // Exactly 0 fights on; the end is asked for once, however many hits follow.
    if (health < 0 && !endRequested_) {
        endRequested_ = true;
        engine::SceneManager::LoadScene(kEndScene);
    }
    // A hit gives the player away to a boss that is searching, so it turns back; in its other
    // states a hit does not change what it is doing.
    if (currentAction == &MachinegunTsantsa::Searching) BeginTurnBack();
}

}  // namespace korvane
