#pragma once
// Who and where the program is: identifier, version, platform, data folders,
// whether it runs in the development environment; all set by the program's
// options. Opening a URL is recorded and logged, never carried out; quitting
// asks the frame driver to stop; the background notice reaches every
// component's OnApplicationPause.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer, Other };

const char* RuntimePlatformName(RuntimePlatform platform);
// "Android", "iPhone" (or "IPhonePlayer", "iOS"), "Linux", "Windows", "OSX"
// (or "macOS"), with or without "Player", in any case; anything else is Other.
RuntimePlatform ParseRuntimePlatform(std::string_view name);

class Application {
public:
    // Who the game is; the game sets both at start-up.
    static const std::string& identifier();
    static void SetIdentifier(std::string identifier);
    static const std::string& productName();
    static void SetProductName(std::string name);
    static const std::string& version();
    static void SetVersion(std::string version);
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);

    // The game's own data folder (in the development environment it ends in
    // the 6-letter assets folder) and the folder for saves and settings.
    static const std::string& dataPath();
    static void SetDataPath(std::string path);
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // The development environment (the program's --dev).
    static bool isEditor();
    static void SetIsEditor(bool editor);

    // Frames per second the game asks for; -1 is the platform's default. The
    // headless frame driver runs at its own fixed frame time whatever this is.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Recorded and logged as "OpenURL: <url>"; nothing is opened.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& openedURLs();

    // The run stops after the current frame.
    static void Quit();
    static bool quitRequested();

    // The platform sends the application to the background (true) or brings
    // it back (false): every active, enabled component hears OnApplicationPause.
    static void SetInBackground(bool inBackground);
    static bool inBackground();

    // Program-start values: no identifier, product name or version, Android,
    // data path "<working folder>/Assets", no persistent path.
    static void Reset();
};

}  // namespace engine
