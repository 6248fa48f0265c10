#pragma once
// What the chainsaw boss and the stone-and-barrel boss share: the boss bar,
// the self-inflicted share of health their clips call for, and the death that
// hides the bar and plays the boss's video 2 s later.
#include <string>

#include "arenabots/arena_bot.h"
#include "core/damage_params.h"
#include "core/level_control.h"
#include "enemies/main_damage_reciever.h"
#include "engine/scene/game_object.h"
#include "engine/ui/sprite.h"
#include "interface/in_game_gui.h"

namespace korvane::boss {

constexpr float kCutsceneDelay = 2;  // s after the death

// The name code is replaced by its translation, as the bar shows it.
inline void ShowBar(engine::Sprite* face, std::string& nameCode) {
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    if (gui == nullptr) return;
    nameCode = gui->GetMenuTranslatedString(nameCode);
    gui->SetBossHealthBar(face, nameCode);
}

inline void UpdateBar(const ArenaBot& b) {
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    const MainDamageReciever* rec = b.mainDamageRec.TryGet();
    if (gui != nullptr && rec != nullptr) gui->UpdateBossHealth(rec->health / rec->defaultHealth);
}

// A fifth of the default health, as if the player had dealt it.
inline void HurtSelf(ArenaBot& b) {
    MainDamageReciever* rec = b.mainDamageRec.TryGet();
    engine::GameObject* player = LevelControl::player.TryGet();
    if (rec == nullptr) return;
    rec->GetDamage(DamageParams(player != nullptr ? player->transform() : nullptr, b.transform()->position(), 0,
                                0.2f * rec->defaultHealth));
}

// The death's common part: no bar, no chase, no root collider, nothing
// pending but the video.
inline void Die(ArenaBot& b) {
    if (InGameGUI* gui = LevelControl::gameGui.TryGet()) gui->HideBossHealthBar();
    b.DieQuietly();
    if (engine::Collider* own = b.thisCollider.TryGet()) own->SetEnabled(false);
    b.Invoke(kActivateCutscene, kCutsceneDelay);
}

// The video's object answers "StartAction" with the boss as the owner.
inline void StartCutscene(ArenaBot& b, engine::GameObject* cutscene) {
    if (cutscene != nullptr) cutscene->SendMessage(kStartAction, b.transform());
}

// The video stays where it was placed, whatever the boss does; a boss without
// one has nothing to detach.
inline void DetachInPlace(engine::Transform* t) {
    if (t != nullptr) t->SetParent(nullptr, true);
}

}  // namespace korvane::boss
