#pragma once
// Makes a soldier a boss: its portrait and translated name on the boss bar,
// the bar fed with its health, and on its death the bar hidden and
// "StartPostBossSequence" sent to the object the designer chose.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/sprite.h"
// The registration reads these names.
#include "enemies/enemy_messages.h"

namespace korvane {

class MainDamageReciever;
class Ubot;

class BossSettings : public engine::Component {
    KV_COMPONENT(BossSettings, engine::Component)
public:
    bool assignAtStart = true;  // bind the bar and wake the soldier at the start
    engine::Sprite* bossImage = nullptr;
    std::string bossNameCode;  // translated at the start
    engine::Ref<MainDamageReciever> bossDamageRec;
    engine::Ref<Ubot> bot;
    bool bossIsDead = false;
    engine::Ref<engine::GameObject> postbossObj;  // may be left empty

    void Start() override;
    // Also bound to a scene event when the fight begins later.
    virtual void AssignBossParams();
    void Update() override;
    virtual void StartPostBotScript();
};

}  // namespace korvane
