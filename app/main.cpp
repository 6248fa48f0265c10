// korvane2: runs the game headless (docs/cli.md).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/parse_translation.h"
#include "app/run.h"
#include "app/transcript.h"
#include "core/game_identity.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/input/input_script.h"
#include "engine/resources/resource_path.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/key_value_store.h"

namespace {

using namespace engine;

// False means no scene was loaded. A scene file given by path wins over the build list.
bool StartScene(const korvane::app::Options& o) {
    if (o.sceneFile) {
        // A lone scene file may still load others from the build list.
        if (std::filesystem::exists(o.scenesDir / "build.json")) SceneManager::SetScenesFolder(o.scenesDir);
        return SceneManager::LoadSceneFile(*o.sceneFile);
    }
    // Without a scene file the folder is the only source of scenes, so here a refused folder ends
    // the start.
    if (!SceneManager::SetScenesFolder(o.scenesDir)) return false;
    // Text that parses as a number is a build index, anything else a scene name: "0" loads index
    // 0, "Arena" goes on to the load by name.
    if (auto index = ParseInt(o.start)) return SceneManager::LoadSceneNow(*index);
    return SceneManager::LoadSceneNow(o.start);
}

}  // namespace

// Exit codes: 2 for bad options, a missing resource folder or an unreadable input script, 1 when
// the first scene fails to load, 0 after a run. The translation command returns its own code.
int main(int argc, char** argv) {
    std::string error;
    auto options = korvane::app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "korvane2: %s\n(korvane2 --help lists the options)\n", error.c_str());
        return 2;
    }
    const auto& o = *options;
    if (o.help) {
        std::fputs(korvane::app::Usage().c_str(), stdout);
        return 0;
    }

    // Comes before the log sink, resources and settings are set up: the command installs a sink of
    // its own and needs no game.
    if (o.translationSheet) return korvane::app::ParseTranslationCommand(*o.translationSheet, o.translationOutput);

    // What a player would notice goes to standard output.
    if (!o.transcript)
        Log::SetSink([](const LogEntry& e) {
            std::printf("[%s] %s\n", LogLevelName(e.level), e.text.c_str());
            std::fflush(stdout);
        });
    // The sink or transcript is chosen before anything loads, so log lines from the loading go
    // through it too.
    Log::SetMinLevel(o.logLevel);
    Random::Seed(o.seed);
    std::unique_ptr<korvane::app::Transcript> transcript;
    if (o.transcript)
        transcript = std::make_unique<korvane::app::Transcript>([](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });

    if (!std::filesystem::is_directory(o.resourcesDir)) {
        std::fprintf(stderr, "korvane2: resource folder %s does not exist\n", o.resourcesDir.string().c_str());
        return 2;
    }
    ResourceRoot::Set(o.resourcesDir);
    korvane::ApplyGameIdentity();
    // Set after the game's own identity, so that a value from the command line is the one that
    // stays.
    if (o.appId) Application::SetIdentifier(*o.appId);
    if (o.appVersion) Application::SetVersion(*o.appVersion);
    if (o.platform) Application::SetPlatform(ParseRuntimePlatform(*o.platform));
    Application::SetIsEditor(o.dev);
    Application::SetPersistentDataPath(o.dataDir.string());

    // Declared at this level so that the script outlives the run that plays it.
    std::unique_ptr<InputScript> input;
    if (o.inputScript) {
        input = InputScript::Load(*o.inputScript);
        if (!input) {
            std::fprintf(stderr, "korvane2: the input script %s could not be read (see the error above)\n",
                         o.inputScript->string().c_str());
            return 2;
        }
        input->Play();
    }

    // A failure here only costs persistence, so the run goes on. The store has to be open before
    // the transcript's first look, which reads the level's save.
    if (!Prefs::Open(o.dataDir))
        std::fprintf(stderr, "korvane2: settings and saves are kept in memory only this run\n");

    if (!StartScene(o)) {
        std::fprintf(stderr, "korvane2: the scene could not be loaded (see the error above)\n");
        Prefs::Close();
        return 1;
    }

    if (transcript) transcript->AfterFrame();  // the first scene, loaded before the run
    // Taken after the load, so the reported speed covers only the frames.
    const auto realStart = std::chrono::steady_clock::now();
    korvane::app::Options run = o;
    // A demo ends with its script: if the last scripted frame is 900, 900 frames run instead of
    // the default 600. framesGiven is needed because a typed 600 looks the same as the default.
    if ((o.demo || o.arena) && input && !o.framesGiven && !o.seconds) run.frames = input->lastFrame();
    korvane::app::Run(run, transcript ? std::function<void()>([&] { transcript->AfterFrame(); }) : nullptr);
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();

    std::printf("korvane2: %lld frames, %.2f s of game time, scene %d \"%s\"\n",
                static_cast<long long>(Time::frameCount()), Time::timeAsDouble(),
                SceneManager::GetActiveSceneBuildIndex(), SceneManager::GetActiveSceneName().c_str());
    if (transcript) {
        // Closed and destroyed while the settings are still open; the destructor also gives the
        // log its earlier sink back.
        transcript->Close(realSeconds);
        transcript.reset();
    }
    Prefs::Close();
    return 0;
}
