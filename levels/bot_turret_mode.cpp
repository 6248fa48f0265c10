#include "levels/bot_turret_mode.h"

#include "arena/support_messages.h"
#include "core/level_control.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "interface/in_game_gui.h"

namespace korvane {

namespace {
constexpr const char* kSupportTag = "Swat";

// The bot's own root: the topmost "Swat" ancestor, so that a bot already kept
// under a sector module is still found the next time it walks in.
engine::Transform* SupportBody(engine::Transform* part) {
    engine::Transform* body = nullptr;
    for (engine::Transform* t = part; t; t = t->parent())
        if (t->CompareTag(kSupportTag)) body = t;
    return body;
}
}  // namespace

KV_REGISTER(BotTurretMode) {}

void BotTurretMode::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::Transform* root = SupportBody(other->transform());
    if (!root) return;
    root->SendMessage(kTurretMode, engine::SendMessageOptions::DontRequireReceiver);
    InGameGUI* gui = LevelControl::gameGui.TryGet();
    LevelControl* level = gui ? gui->levelControl.TryGet() : nullptr;
    engine::Transform* module = level ? level->currentSectorModule.TryGet() : nullptr;
    KV_FAIL_IF(!module, , "BotTurretMode {}: no current sector module to keep {} under", name(), root->name());
    root->SetParent(module, true);
}

}  // namespace korvane
