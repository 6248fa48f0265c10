#pragma once
// The build list (scenes/build.json; scene 0 is the main menu) and scene loads.
// A load requested by the game happens at the end of the frame; of several
// requests in one frame the last wins. Statics survive a load.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A scene load: asked by build index or by name (the other is -1 or empty
// while it is pending), or made (both filled; -1 for a file outside the list).
struct SceneLoad {
    int buildIndex = -1;
    std::string name;
    bool operator==(const SceneLoad&) const = default;
};

class SceneManager {
public:
    // Reads "<folder>/build.json": {"scenes": ["MainMenu", "Level1", ...]}; each
    // scene is "<folder>/<name>.scene.json".
    static bool SetScenesFolder(const std::filesystem::path& folder);
    static void SetBuildList(std::vector<std::string> names, std::filesystem::path folder);
    static int sceneCountInBuildSettings();
    static std::string SceneNameAt(int buildIndex);
    static int BuildIndexOf(std::string_view name);

    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    static bool loadRequested();
    // The request that the end of this frame will carry out (tests).
    static std::optional<SceneLoad> pendingLoad();
    // Every load made since the engine was last reset, oldest first (tests).
    static const std::vector<SceneLoad>& loadsMade();

    // Immediate loads (program start, tests). False, with the error logged, when
    // the scene can't be read; the current scene then stays.
    static bool LoadSceneNow(int buildIndex);
    static bool LoadSceneNow(std::string_view name);
    static bool LoadSceneFile(const std::filesystem::path& file, int buildIndex = -1);

    static int GetActiveSceneBuildIndex();
    static std::string GetActiveSceneName();
};

}  // namespace engine
