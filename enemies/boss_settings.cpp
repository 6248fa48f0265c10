/*
 * Feeds a bot's health to the level's boss bar and runs the end of the fight once. Start finds the
 * body and the soldier on its own object before AssignBossParams may use them, and Update then
 * reports the health each frame and watches for it to run out. The interface is fetched at each
 * use and may be absent; the death is still noticed without it.
 */
#include "enemies/boss_settings.h"

#include "core/level_control.h"
#include "enemies/enemy_messages.h"
#include "enemies/main_damage_reciever.h"
#include "enemies/ubot.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "interface/in_game_gui.h"

namespace korvane {

KV_REGISTER(BossSettings) {
    t.Field("assignAtStart", &BossSettings::assignAtStart)
        .Field("bossImage", &BossSettings::bossImage)
        .Field("bossNameCode", &BossSettings::bossNameCode)
        .Field("bossIsDead", &BossSettings::bossIsDead)
        .Field("postbossObj", &BossSettings::postbossObj)
        .Method(kAssignBossParams, &BossSettings::AssignBossParams);
}

void BossSettings::Start() {
    bossDamageRec = GetComponent<MainDamageReciever>();
    KV_WARN_IF(!bossDamageRec, "the boss '{}' has no MainDamageReciever: its bar stays as it is", gameObject()->name());
    // The translation overwrites the code in the same field, so it must come before
    // AssignBossParams hands that field to the bar.
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) bossNameCode = gui->GetMenuTranslatedString(bossNameCode);
    bot = GetComponent<Ubot>();
    if (assignAtStart) AssignBossParams();
}

void BossSettings::AssignBossParams() {
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->SetBossHealthBar(bossImage, bossNameCode);
    else engine::Log::Error("AssignBossParams: the level has no interface for the boss bar");
    if (Ubot* soldier = bot.TryGet()) soldier->Idle();
}

void BossSettings::Update() {
    const MainDamageReciever* body = bossDamageRec.TryGet();
    if (body == nullptr) return;
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    // Health 30 of 120 shows as 0.25; a default of 0 shows an empty bar instead of dividing by
    // zero.
    if (gui != nullptr && gui->bossHealth)
        gui->UpdateBossHealth(body->defaultHealth > 0 ? body->health / body->defaultHealth : 0.0f);
    // At exactly 0 the body is already dead, so that counts as the death too.
    if (!bossIsDead && body->health <= 0) StartPostBotScript();
}

void BossSettings::StartPostBotScript() {
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->HideBossHealthBar();
    // Health stays at or below 0 on later frames, so without this flag Update would send the
    // message again each frame.
    bossIsDead = true;
    if (engine::GameObject* receiver = postbossObj.TryGet())
        receiver->SendMessage(kStartPostBossSequence, engine::SendMessageOptions::RequireReceiver);
}

}  // namespace korvane
