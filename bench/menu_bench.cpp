// The main menu's creation step on the game's own scene and resources: every
// text and dropdown option is translated, each look-up reading the language
// file afresh ("Create"); and the translation pass alone over the open menu
// ("Translate"): from the second pass on every text is already translated, so
// each look-up misses and reads the English file too, the slow path.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "engine/base/log.h"
#include "engine/resources/resource_path.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"
#include "interface/main_menu.h"

namespace {

using namespace engine;

void Prepare(const char* language) {
    Log::SetSink([](const LogEntry&) {});
    Engine::Get().Reset();
    Prefs::Close();
    ResourceRoot::Set(std::filesystem::path(KV_SOURCE_DIR) / "Resources");
    SceneManager::SetScenesFolder(std::filesystem::path(KV_SOURCE_DIR) / "scenes");
    Prefs::SetString("Language", language);
}

void Create(benchmark::State& state) {
    Prepare("Russian");
    for (auto _ : state) {
        if (!SceneManager::LoadSceneNow(0)) state.SkipWithError("the menu scene did not load");
    }
}
BENCHMARK(Create)->Unit(benchmark::kMillisecond);

void Translate(benchmark::State& state) {
    Prepare("Turkish");
    if (!SceneManager::LoadSceneNow(0)) state.SkipWithError("the menu scene did not load");
    GameObject* root = GameObject::Find("/Menu");
    auto* menu = root ? root->GetComponent<korvane::MainMenu>() : nullptr;
    if (!menu) {
        state.SkipWithError("no main menu");
        return;
    }
    for (auto _ : state) menu->TranslateAllMenus();
}
BENCHMARK(Translate)->Unit(benchmark::kMillisecond);

}  // namespace
