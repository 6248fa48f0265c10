/*
 * Holds the program's identity, platform, folders and run flags in one process-wide record,
 * reached through S(). Most accessors simply read or replace a field there. Quit and
 * SetInBackground also pass the news on, to the engine and to the current scene. Resetting swaps
 * in a fresh record, and the registered system does the same from its OnReset.
 */
#include "engine/app/application.h"

#include <filesystem>

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

struct AppState {
    std::string identifier;
    std::string productName;
    std::string version;
    RuntimePlatform platform = RuntimePlatform::Android;
    std::string dataPath = DefaultDataPath();
    std::string persistentDataPath;
    bool editor = false;
    int targetFrameRate = -1;
    std::vector<std::string> urls;
    bool quit = false;
    bool background = false;

    // The error_code overload keeps an unreadable working folder from throwing; the path then
    // becomes "./Assets". It runs for each new AppState, so a reset picks up the folder current at
    // that time.
    static std::string DefaultDataPath() {
        std::error_code ec;
        auto cwd = std::filesystem::current_path(ec);
        return ((ec ? std::filesystem::path(".") : cwd) / "Assets").string();
    }
};

// Built on first use, so code running during static initialisation can already call it.
AppState& S() {
    static AppState s;
    return s;
}

// Changes ASCII letters only, whatever the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

class ApplicationSystem : public System {
public:
    void OnReset() override { Application::Reset(); }
};

SystemRegistrar<ApplicationSystem> registrar{SystemRank::Application};

}  // namespace

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::Other: return "Other";
    }
    // Reached only by a value that matches none of the enumerators, such as one cast from an
    // integer.
    return "Other";
}

RuntimePlatform ParseRuntimePlatform(std::string_view name) {
    std::string n = Lower(name);
    // "IPhonePlayer" is lowered to "iphoneplayer" and cut to "iphone"; the size test leaves a bare
    // "player" whole.
    if (n.size() > 6 && n.ends_with("player")) n.resize(n.size() - 6);
    if (n == "android") return RuntimePlatform::Android;
    if (n == "iphone" || n == "ios") return RuntimePlatform::IPhonePlayer;
    if (n == "linux") return RuntimePlatform::LinuxPlayer;
    if (n == "windows") return RuntimePlatform::WindowsPlayer;
    if (n == "osx" || n == "macos") return RuntimePlatform::OSXPlayer;
    return RuntimePlatform::Other;
}

const std::string& Application::identifier() { return S().identifier; }
void Application::SetIdentifier(std::string identifier) { S().identifier = std::move(identifier); }
const std::string& Application::productName() { return S().productName; }
void Application::SetProductName(std::string name) { S().productName = std::move(name); }
const std::string& Application::version() { return S().version; }
void Application::SetVersion(std::string version) { S().version = std::move(version); }
RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform platform) { S().platform = platform; }
const std::string& Application::dataPath() { return S().dataPath; }
void Application::SetDataPath(std::string path) { S().dataPath = std::move(path); }
const std::string& Application::persistentDataPath() { return S().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) { S().persistentDataPath = std::move(path); }
bool Application::isEditor() { return S().editor; }
void Application::SetIsEditor(bool editor) { S().editor = editor; }
int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

void Application::OpenURL(std::string_view url) {
    // Never handed to a browser or shell: a store link is only worth a line.
    S().urls.emplace_back(url);
    Log::Message(fmt::format("OpenURL: {}", url));
}

const std::vector<std::string>& Application::openedURLs() { return S().urls; }

void Application::Quit() {
    // Stays set until Reset; quitRequested reads this flag and does not ask the engine.
    S().quit = true;
    Engine::Get().RequestQuit();
}

bool Application::quitRequested() { return S().quit; }

void Application::SetInBackground(bool inBackground) {
    // Stored before the message goes out, so a component asking inBackground() in its handler gets
    // the new value. Nothing compares it with the old one: passing true twice notifies twice.
    S().background = inBackground;
    CurrentScene().SendApplicationPause(inBackground);
}

bool Application::inBackground() { return S().background; }

// Assigns in place, so references handed out by the getters stay valid but now read the starting
// values.
void Application::Reset() { S() = AppState{}; }

}  // namespace engine
