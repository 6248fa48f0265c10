/*
 * Checks the application-wide settings and notices: URL requests are recorded without being
 * carried out, identity values return to their defaults on an engine reset, platform names are
 * parsed, a quit stops further frames, and background changes reach components. Application is
 * used through static calls, so its state is shared by the whole process, and the tests lean on
 * the engine fixture and Reset() for a known start.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/app/application.h"
#include "engine/scene/field_codec.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Keeps each notice in order of arrival, so a test sees both how many came and which way they
// went.
class PauseProbe : public Component {
    KV_COMPONENT(PauseProbe, Component)
public:
    std::vector<bool> notices;
    void OnApplicationPause(bool paused) override { notices.push_back(paused); }
};

// The table is empty because the notice arrives through the virtual override, not through a lookup
// by name.
KV_REGISTER(PauseProbe) {}

class ApplicationTest : public kvtest::EngineTest {};

// Puts stand-ins for every program that could open a link first on PATH; each
// leaves a mark if it is ever run.
class UrlOpenerTrap {
public:
    // The environment belongs to the whole process, so the changed PATH holds for everything that
    // runs while this object lives. Keep it alive across the calls under test.
    explicit UrlOpenerTrap(const std::filesystem::path& dir) : dir_(dir), mark_(dir / "opened") {
        for (const char* tool :
             {"xdg-open", "gio", "sensible-browser", "x-www-browser", "open", "sh", "bash", "firefox", "am"}) {
            // Each script appends its own name and arguments to the mark file, so the mere
            // existence of that file shows that one ran. The file is closed at the end of the
            // writing statement, before chmod. Without the execute bit a PATH search would pass
            // over it.
            const auto path = dir / tool;
            std::ofstream(path) << "#!/bin/sh\necho \"$0 $*\" >> '" << mark_.string() << "'\n";
            ::chmod(path.c_str(), 0755);
        }
        // The value is copied into oldPath_ before setenv, which may invalidate the pointer getenv
        // returned. An unset PATH is kept as an empty string.
        const char* old = std::getenv("PATH");
        oldPath_ = old ? old : "";
        ::setenv("PATH", (dir.string() + ":" + oldPath_).c_str(), 1);
    }
    ~UrlOpenerTrap() { ::setenv("PATH", oldPath_.c_str(), 1); }
    bool triggered() const { return std::filesystem::exists(mark_); }

private:
    std::filesystem::path dir_, mark_;
    std::string oldPath_;
};

TEST_F(ApplicationTest, OpenUrlIsRecordedAndLoggedButNeverCarriedOut) {
    const auto dir = kvtest::MakeTempDir("url");
    UrlOpenerTrap trap(dir);
    const std::string store = "market://details?id=com.example.Game";
    // Pasted into a shell command, the quote would close the argument and touch would create the
    // file "pwned", so that file's absence is checked as well as the mark.
    const std::string hostile = "https://example.com/\"; touch '" + (dir / "pwned").string() + "'; echo \"";
    Application::OpenURL(store);
    Application::OpenURL(hostile);
    // Gives anything put off to a later frame the chance to happen before the checks.
    Frames(2);
    EXPECT_EQ(Application::openedURLs(), (std::vector<std::string>{store, hostile}));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "OpenURL: " + store)) << log.Dump();
    EXPECT_FALSE(trap.triggered());
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(ApplicationTest, IdentityIsSettableAndResetToProgramStartValues) {
    EXPECT_EQ(Application::identifier(), "");
    EXPECT_EQ(Application::productName(), "");
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_FALSE(Application::isEditor());
    EXPECT_TRUE(Application::dataPath().ends_with("Assets"));
    Application::SetIdentifier("com.example.Game");
    Application::SetProductName("Game");
    Application::SetVersion("1.4.2");
    Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    Application::SetDataPath("/games/k2/Assets");
    Application::SetPersistentDataPath("/home/p/.local/share/game");
    Application::SetIsEditor(true);
    Application::SetTargetFrameRate(40);
    EXPECT_EQ(Application::identifier(), "com.example.Game");
    EXPECT_EQ(Application::productName(), "Game");
    EXPECT_EQ(Application::version(), "1.4.2");
    EXPECT_EQ(Application::platform(), RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(Application::dataPath(), "/games/k2/Assets");
    EXPECT_EQ(Application::persistentDataPath(), "/home/p/.local/share/game");
    EXPECT_TRUE(Application::isEditor());
    EXPECT_EQ(Application::targetFrameRate(), 40);
    // Everything above was moved away from its starting value first, so the checks below see the
    // reset at work. For the target frame rate that value is -1.
    Engine::Get().Reset();
    EXPECT_EQ(Application::identifier(), "");
    EXPECT_EQ(Application::productName(), "");
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_TRUE(Application::openedURLs().empty());
}

TEST(RuntimePlatformNames, ParseTheProgramsSpellings) {
    struct Case {
        const char* name;
        RuntimePlatform platform;
    };
    // Several spellings lead to one platform, and a name that is not known, the empty one
    // included, gives Other instead of failing.
    const Case cases[] = {
        {"Android", RuntimePlatform::Android},
        {"android", RuntimePlatform::Android},
        {"iPhone", RuntimePlatform::IPhonePlayer},
        {"IPhonePlayer", RuntimePlatform::IPhonePlayer},
        {"iOS", RuntimePlatform::IPhonePlayer},
        {"Linux", RuntimePlatform::LinuxPlayer},
        {"WindowsPlayer", RuntimePlatform::WindowsPlayer},
        {"macOS", RuntimePlatform::OSXPlayer},
        {"Player", RuntimePlatform::Other},
        {"", RuntimePlatform::Other},
        {"PS4", RuntimePlatform::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseRuntimePlatform(c.name), c.platform) << c.name;
    // The printed name is itself one of the spellings parsed above, so a platform written out this
    // way can be read back.
    EXPECT_STREQ(RuntimePlatformName(RuntimePlatform::IPhonePlayer), "IPhonePlayer");
}

TEST_F(ApplicationTest, QuitStopsTheRunAfterTheCurrentFrame) {
    Frames(2);
    // The request is made between frames, so none of the five frames asked for next may run and
    // the count stays at 2.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Frames(5);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(ApplicationTest, BackgroundNoticeReachesActiveEnabledComponents) {
    auto* awake = Create("Gui")->AddComponent<PauseProbe>();
    auto* disabled = Create("Off")->AddComponent<PauseProbe>();
    disabled->SetEnabled(false);
    auto* hidden = Create("Hidden")->AddComponent<PauseProbe>();
    hidden->gameObject()->SetActive(false);
    Frames(1);
    // No frame runs between these calls and the checks, so the notices must be delivered within
    // SetInBackground itself, one for each change.
    Application::SetInBackground(true);
    EXPECT_TRUE(Application::inBackground());
    Application::SetInBackground(false);
    EXPECT_EQ(awake->notices, (std::vector<bool>{true, false}));
    EXPECT_TRUE(disabled->notices.empty());
    EXPECT_TRUE(hidden->notices.empty());
}

}  // namespace
