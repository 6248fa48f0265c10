/*
 * Keeps the build list and carries out scene loads. LoadScene only records a request and installs
 * an end-of-frame hook; the hook takes the request and passes it through LoadSceneNow to
 * LoadSceneFile, which reads and checks the document, replaces the engine's scene and then builds
 * the objects into it. The list, the request and the load history share one Builds object behind
 * State(). A build list must be set before an index or a name can be resolved.
 */
#include "engine/scene/scene_manager.h"

#include <optional>

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/guard.h"
#include "engine/scene/scene_data.h"

namespace engine {
namespace {

struct Builds {
    std::filesystem::path folder;
    // A load is building the next scene: a creation step must not replace it.
    bool loading = false;
    std::vector<std::string> names;
    // A request made this frame: a build index or a name (the last one wins).
    std::optional<int> pendingIndex;
    std::optional<std::string> pendingName;
    std::vector<SceneLoad> made;
};

// The initializer of the static runs once, so the reset hook is registered once, on first use. A
// reset drops the request and the history but keeps the build list and its folder.
Builds& State() {
    static Builds& b = []() -> Builds& {
        static Builds builds;
        Engine::Get().AddResetHook([] {
            State().pendingIndex.reset();
            State().pendingName.reset();
            State().made.clear();
        });
        return builds;
    }();
    return b;
}

// Set for as long as it lives.
struct Raised {
    // The destructor clears the flag on each way out of the scope, exceptions included. It sets
    // false rather than the earlier value, so these must not be nested on one flag.
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    bool& flag_;
};

// Both requests are taken out before the load starts, so one made by code running during the load
// stays pending instead of being wiped afterwards.
void RunPendingLoad() {
    auto& s = State();
    auto index = std::exchange(s.pendingIndex, std::nullopt);
    auto name = std::exchange(s.pendingName, std::nullopt);
    if (index) SceneManager::LoadSceneNow(*index);
    else if (name) SceneManager::LoadSceneNow(*name);
}

bool SceneBusy() { return InGameCode() || State().loading; }

void InstallHook() { Engine::Get().SetEndOfFrameHook(RunPendingLoad); }

}  // namespace

bool SceneManager::SetScenesFolder(const std::filesystem::path& folder) {
    auto doc = ReadJsonFile(folder / "build.json");
    if (!doc) return false;
    // The object test comes first because looking up a key with [] throws on other JSON types.
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        Log::Error((folder / "build.json").string() + ": needs a \"scenes\" list of names");
        return false;
    }
    std::vector<std::string> names;
    for (const auto& n : (*doc)["scenes"]) {
        if (!n.is_string()) {
            Log::Error((folder / "build.json").string() + ": scene names are strings");
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    // Reached only after every name has passed, so a bad build.json leaves the previous list in
    // use.
    SetBuildList(std::move(names), folder);
    return true;
}

void SceneManager::SetBuildList(std::vector<std::string> names, std::filesystem::path folder) {
    State().names = std::move(names);
    State().folder = std::move(folder);
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(State().names.size()); }

// Out of range gives an empty name, which LoadSceneNow takes as a failure: with 3 scenes, index 3
// gives "".
std::string SceneManager::SceneNameAt(int buildIndex) {
    const auto& names = State().names;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(buildIndex)];
}

// With duplicate names the first one wins.
int SceneManager::BuildIndexOf(std::string_view name) {
    const auto& names = State().names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// Clearing the other kind of request makes the last call win: LoadScene(2) followed by
// LoadScene("Level1") leaves only the name. The index is not checked until the hook runs.
void SceneManager::LoadScene(int buildIndex) {
    State().pendingIndex = buildIndex;
    State().pendingName.reset();
    InstallHook();
}

void SceneManager::LoadScene(std::string_view name) {
    State().pendingName = std::string(name);
    State().pendingIndex.reset();
    InstallHook();
}

bool SceneManager::loadRequested() { return State().pendingIndex || State().pendingName; }

std::optional<SceneLoad> SceneManager::pendingLoad() {
    const auto& s = State();
    if (s.pendingIndex) return SceneLoad{*s.pendingIndex, {}};
    if (s.pendingName) return SceneLoad{-1, *s.pendingName};
    return std::nullopt;
}

const std::vector<SceneLoad>& SceneManager::loadsMade() { return State().made; }

bool SceneManager::LoadSceneNow(int buildIndex) {
    std::string name = SceneNameAt(buildIndex);
    KV_FAIL_IF(name.empty(), false, "Scene with build index {} couldn't be loaded: the build list has {} scenes",
               buildIndex, sceneCountInBuildSettings());
    return LoadSceneFile(State().folder / (name + ".scene.json"), buildIndex);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    int index = BuildIndexOf(name);
    KV_FAIL_IF(index < 0, false, "Scene '{}' couldn't be loaded: it is not in the build list", name);
    return LoadSceneNow(index);
}

bool SceneManager::LoadSceneFile(const std::filesystem::path& file, int buildIndex) {
    KV_FAIL_IF(SceneBusy(), false,
               "{} can't be loaded at once while the scene is running (from a step, message or callback); "
               "SceneManager::LoadScene loads it at the end of the frame",
               file.string());
    auto doc = ReadJsonFile(file);
    if (!doc) return false;
    std::string name = file.filename().string();
    // The fallback name ends at the first dot, so "Level1.scene.json" gives "Level1"; a "name"
    // string in the document overrides it.
    if (auto dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
    if (doc->is_object() && doc->contains("name") && (*doc)["name"].is_string())
        name = (*doc)["name"].get<std::string>();
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
        Log::Error(file.string() + ": a scene file needs an \"objects\" list");
        return false;
    }
    // A file loaded without an index still gets its place in the list if its name is there,
    // otherwise it keeps -1.
    if (buildIndex < 0) buildIndex = BuildIndexOf(name);
    auto next = std::make_unique<Scene>(name, buildIndex);
    next->SetPath(file.string());
    // Raised before the scene is replaced, so creation steps can't start a nested immediate load;
    // they can still request one.
    Raised loading(State().loading);
    Scene& scene = Engine::Get().ReplaceScene(std::move(next));
    // Recorded before building, so the load counts even if BuildScene returns false.
    State().made.push_back({buildIndex, name});
    LoadContext ctx(file.string());
    return BuildScene(*doc, scene, ctx);
}

int SceneManager::GetActiveSceneBuildIndex() { return CurrentScene().buildIndex(); }
std::string SceneManager::GetActiveSceneName() { return CurrentScene().name(); }

}  // namespace engine
