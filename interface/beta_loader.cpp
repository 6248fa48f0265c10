#include "interface/beta_loader.h"

#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "interface/interface_messages.h"
#include "interface/main_menu.h"

namespace korvane {

namespace msg = interface_messages;

// RestartLevel(int) has no scene binding: "RestartLevel" is the interface's
// delayed call without a value, and one name takes one kind of value.
KV_REGISTER(BetaLoader) {
    t.Method(msg::kLoadLevel, &BetaLoader::LoadLevel).Method(msg::kDryStart, &BetaLoader::DryStart);
}

void BetaLoader::LoadLevel(int i) {
    engine::Prefs::DeleteKey(MainMenu::kDryStartKey);
    engine::SceneManager::LoadScene(i);
}

void BetaLoader::RestartLevel(int i) {
    DryStart();
    engine::SceneManager::LoadScene(i);
}

void BetaLoader::DryStart() { engine::Prefs::SetInt(MainMenu::kDryStartKey, 1); }

}  // namespace korvane
