#pragma once
// The shield soldier: a soldier carrying a shield in front that stops bullets;
// at death it leaves a loose shield for a while and drops no gun, and revived
// it carries the shield again.
#include "enemies/ubot.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_data.h"

namespace korvane {

class ShieldGuy : public Ubot {
    KV_COMPONENT(ShieldGuy, Ubot)
public:
    engine::Ref<engine::GameObject> shieldRef;  // the carried shield
    engine::Template* newShieldPref = nullptr;  // the loose one left at death

    void KillMain() override;
    void MainRevive() override;
};

}  // namespace korvane
