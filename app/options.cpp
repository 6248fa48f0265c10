/*
 * Turns the command line into an Options value and supplies the help text and the default data
 * folder. ParseOptions fills in the default folders, walks the arguments once from left to right,
 * and only then checks combinations and applies what --demo and --arena imply, so the order of
 * options on the line doesn't matter for those rules. The first problem stops the parse with a
 * reason in `error`. Nothing here touches the disk: paths are only put together, and whether they
 * exist is for the caller to find out.
 */
#include "app/options.h"

#include <cstdlib>

#include "engine/base/strings.h"

namespace korvane::app {
namespace {

#ifndef KV_DEFAULT_ROOT
// A build can define this to point at the game's folder; otherwise scenes and Resources are looked
// for under the working directory.
#define KV_DEFAULT_ROOT "."
#endif

// Together the two limits keep Run's frame bound in range: 1e7 s at 0.0001 s a frame, times ten,
// is about 1e12 frames, which fits an int64_t.
constexpr float kMinFrameTime = 0.0001f;
constexpr float kMaxSeconds = 1e7f;

}  // namespace

// Tries XDG_DATA_HOME, then HOME, then the working directory. A variable that is set but empty
// counts as unset. With XDG_DATA_HOME=/data the result is /data/korvane2.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "korvane2";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "korvane2";
    return std::filesystem::current_path() / "korvane2-data";
}

// Written by hand and not derived from Options or the parser: a new option or a changed default
// has to be entered here as well.
std::string Usage() {
    return R"(usage: korvane2 [options]

Runs Korvane 2 headless: loads a scene, steps fixed frames and prints the log.

  --scene FILE        play this scene file instead of the build list
  --start N|NAME      the build-list scene to start with (default 0, the main menu)
  --scenes DIR        folder of build.json and the scene files (default: the game's scenes/)
  --resources DIR     resource folder (default: the game's Resources/)
  --frames N          frames to run (default 600)
  --seconds S         run until S seconds of game time have passed (instead of --frames)
  --frame-time S      real seconds per frame (default 0.016667)
  --input FILE        input script fed to the game frame by frame (docs/input-script.md)
  --data DIR          where settings and saves are kept (default ~/.local/share/korvane2)
  --seed N            seed of the random generator (default 0)
  --log-level LEVEL   message, warning or error: the least level printed (default message)
  --app-id ID         application identifier (default com.tallowGlen.Korvane2)
  --app-version V     application version
  --platform NAME     platform name (default Android)
  --dev               run as in the development environment
  --demo              a new game from the main menu into the demo level, played by its
                      input script, with the transcript, until the script has played
                      out (docs/cli.md)
  --arena             the arena level played by its input script, with the
                      transcript, until the script has played out (docs/cli.md)
  --transcript        print what a player notices, stamped with game time, and a
                      closing summary, instead of the bare log (docs/cli.md)
  --parse-translation SHEET FOLDER
                      write FOLDER/<language>.txt for each language column of the
                      tab-separated SHEET, then stop (docs/resources.md)
  --help              this text
)";
}

// An option given twice keeps its last value, since each branch simply overwrites the field.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    o.scenesDir = std::filesystem::path(KV_DEFAULT_ROOT) / "scenes";
    o.resourcesDir = std::filesystem::path(KV_DEFAULT_ROOT) / "Resources";
    o.dataDir = DefaultDataDir();
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the option's own name while value() moves i on, so the messages below can
        // still quote it.
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop's own ++i then lands on the
        // following option. For "--frames 10 --dev", i goes from 0 to 1 here and the loop goes on
        // at 2. Whatever follows is taken as the value, even if it starts with dashes.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--transcript") {
            o.transcript = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--arena") {
            o.arena = true;
        } else if (a == "--scene" || a == "--scenes" || a == "--resources" || a == "--input" || a == "--data" ||
                   a == "--start" || a == "--app-id" || a == "--app-version" || a == "--platform") {
            auto v = value();
            if (!v) return std::nullopt;
            // These values are used as plain text or paths, with no later parsing that could
            // refuse an empty one.
            if (v->empty()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            // The closing else stands for --platform. An option added to the condition above needs
            // its own branch before it, or its value would end up as the platform.
            if (a == "--scene") o.sceneFile = *v;
            else if (a == "--scenes") o.scenesDir = *v;
            else if (a == "--resources") o.resourcesDir = *v;
            else if (a == "--input") o.inputScript = *v;
            else if (a == "--data") o.dataDir = *v;
            else if (a == "--start") o.start = *v;
            else if (a == "--app-id") o.appId = *v;
            else if (a == "--app-version") o.appVersion = *v;
            else o.platform = *v;
        } else if (a == "--parse-translation") {
            // Both values are checked before either is taken. With the option at index 0, at least
            // three arguments are needed.
            if (i + 2 >= args.size() || args[i + 1].empty() || args[i + 2].empty()) {
                error = a + " needs a sheet and an output folder";
                return std::nullopt;
            }
            o.translationSheet = args[++i];
            o.translationOutput = args[++i];
        } else if (a == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = engine::ParseInt(*v);
            // Zero is accepted and gives a run without frames.
            if (!n || *n < 0) {
                error = "--frames takes a whole number of frames, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.frames = *n;
            framesGiven = true;
        } else if (a == "--seconds") {
            auto v = value();
            if (!v) return std::nullopt;
            auto s = engine::ParseFloat(*v);
            // Written as !(x > 0) rather than x <= 0 so that a NaN, which fails every comparison,
            // is refused too.
            if (!s || !(*s > 0) || *s > kMaxSeconds) {
                error = a + " takes a positive number of seconds, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.seconds = *s;
        } else if (a == "--frame-time") {
            auto v = value();
            if (!v) return std::nullopt;
            // A frame time next to nothing would never add up to a run's end.
            auto s = engine::ParseFloat(*v);
            // Negated for the same reason: a NaN must not pass.
            if (!s || !(*s >= kMinFrameTime) || *s > kMaxSeconds) {
                error = "--frame-time takes 0.0001 to 10000000 seconds, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.frameTime = *s;
        } else if (a == "--seed") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = engine::ParseInt(*v);
            // Negative numbers are refused before the cast, which would turn -1 into the largest
            // uint64_t.
            if (!n || *n < 0) {
                error = "--seed takes a whole number, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.seed = static_cast<uint64_t>(*n);
        } else if (a == "--log-level") {
            auto v = value();
            if (!v) return std::nullopt;
            if (*v == "message") o.logLevel = engine::LogLevel::Message;
            else if (*v == "warning") o.logLevel = engine::LogLevel::Warning;
            else if (*v == "error") o.logLevel = engine::LogLevel::Error;
            else {
                error = "--log-level is message, warning or error, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the conflict is found whichever option came first.
    if (framesGiven && o.seconds) {
        error = "--frames and --seconds can't be used together";
        return std::nullopt;
    }
    o.framesGiven = framesGiven;
    if (o.demo && o.arena) {
        error = "--demo and --arena can't be used together";
        return std::nullopt;
    }
    // Has to follow the loop: the default script lies in the final scenes folder, so "--demo
    // --scenes X" plays X/Demo.input.txt. A script given with --input is kept, while a --start
    // value is replaced.
    if (o.demo || o.arena) {
        o.start = o.demo ? "0" : "Arena";  // the demo is a new game from the main menu
        o.transcript = true;
        if (!o.inputScript) o.inputScript = o.scenesDir / (o.demo ? "Demo.input.txt" : "Arena.input.txt");
    }
    return o;
}

}  // namespace korvane::app
