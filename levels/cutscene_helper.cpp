/*
 * Gives cutscene code a bulk on/off switch for scene objects and a look-up of the level controller
 * by object name.
 */
#include "levels/cutscene_helper.h"

#include "core/level_control.h"
#include "engine/base/log.h"

namespace korvane {

void CutsceneHelper::SetActive(const std::vector<engine::Ref<engine::GameObject>>& transformArray, bool activeState) {
    for (const auto& entry : transformArray)
        if (engine::GameObject* go = entry.TryGet()) go->SetActive(activeState);
}

LevelControl* CutsceneHelper::FindLevelControl() {
    engine::GameObject* global = engine::GameObject::Find("_global");
    // A missing object and an object without the component end in the same error and a null
    // result, which callers must check.
    LevelControl* level = global ? global->GetComponent<LevelControl>() : nullptr;
    KV_FAIL_IF(!level, nullptr, "Can't find level control!");
    return level;
}

}  // namespace korvane
