#pragma once
// The level interface as a scene has it: "_global" built from the interface
// template, under its own name (a copy made with Instantiate would be
// "_global(Clone)" and miss every widget path).
#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_data.h"

namespace kvtest {

// Builds one object from scene data into the current scene and runs its
// creation steps, as a scene load would.
inline engine::GameObject* BuildSceneObject(const nlohmann::json& data) {
    engine::LoadContext ctx("test scene object");
    engine::Scene& scene = engine::CurrentScene();
    scene.BeginBuild();
    engine::GameObject* go = engine::BuildObject(data, scene, nullptr, ctx);
    ctx.ResolveAll();
    scene.EndBuild(go ? std::vector<engine::GameObject*>{go} : std::vector<engine::GameObject*>{});
    return go;
}

// A scene built in a test has no build index: its loading screen is given
// one picture of its own to show.
inline engine::GameObject* BuildInterface() {
    return BuildSceneObject(nlohmann::json::parse(R"({
        "template": "Prefabs/Interface/Global",
        "overrides": [ { "path": "LoadScreenCanvas", "components": [ { "type": "SplashScreen", "fields": {
            "loadSpecialScreen": true, "loadSpecial": 0,
            "levelSplashes": ["Textures/Gui/PauseMenu/NoteBackground"] } } ] } ]
    })"));
}

}  // namespace kvtest
