/*
 * Turns lines such as "frame 3: key tap space; axis Horizontal 1" into commands sorted by frame,
 * then plays them against the frame clock. Parse cuts a line at the colon and the rest at
 * semicolons, and ReadCommand turns the words of one part into an InputCommand or an error text.
 * Play notes the clock and registers the script as a source; FeedFrame then moves the cursor next_
 * forward and hands the due commands to Run, which calls the input driver, the screen or the
 * application. Stop ends the registration, and the destructor calls it too.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

using Kind = InputCommand::Kind;

// Words split on white space; "double quotes" keep spaces inside a word.
std::optional<std::vector<std::string>> Words(std::string_view text, std::string& error) {
    // Blank text gives an empty list, which Parse skips; nullopt is kept for a quote that never
    // closes.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        if (text[i] == '"') {
            // A quote can't be escaped inside quotes; "" gives an empty word.
            const size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos) {
                error = "unclosed quote";
                return std::nullopt;
            }
            out.emplace_back(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
            out.emplace_back(text.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

// Reads typed values out of the words of one command and keeps the text of the last failure for
// ReadCommand. It holds only a reference, so the words must outlive it. Int, Float and Point index
// w unchecked: call Count first.
struct Reader {
    const std::vector<std::string>& w;
    std::string error;

    bool Count(size_t min, size_t max) {
        if (w.size() < min || w.size() > max) {
            error = "wrong number of words for \"" + w[0] + "\"";
            return false;
        }
        return true;
    }
    std::optional<float> Float(size_t i) {
        auto v = ParseFloat(w[i]);
        if (!v) error = "\"" + w[i] + "\" is not a number";
        return v;
    }
    std::optional<int> Int(size_t i) {
        auto v = ParseInt(w[i]);
        if (!v) error = "\"" + w[i] + "\" is not a whole number";
        return v;
    }
    std::optional<Vector2> Point(size_t i) {
        auto x = Float(i);
        if (!x) return std::nullopt;
        auto y = Float(i + 1);
        if (!y) return std::nullopt;
        return Vector2(*x, *y);
    }
};

std::optional<Kind> PressKind(const std::string& word) {
    if (word == "down") return Kind::KeyDown;
    if (word == "up") return Kind::KeyUp;
    if (word == "tap") return Kind::KeyTap;
    return std::nullopt;
}

// One command, such as "key down space" or "touch 0 began 100 200".
bool ReadCommand(const std::vector<std::string>& w, InputCommand& c, std::string& error) {
    Reader r{w, {}};
    const std::string& verb = w[0];
    // The reader's own message wins over the given text, so callers pass "" when a Reader call has
    // just failed. "touch x ended", for one, reports that x is not a whole number.
    auto fail = [&](std::string text) {
        error = r.error.empty() ? std::move(text) : r.error;
        return false;
    };
    if (verb == "key" || verb == "pad" || verb == "mouse") {
        if (verb == "mouse" && w.size() >= 2 && w[1] == "move") {
            if (!r.Count(4, 4)) return fail("");
            auto p = r.Point(2);
            if (!p) return fail("");
            c.kind = Kind::MouseMove;
            c.position = *p;
            return true;
        }
        if (!r.Count(3, 3)) return fail("");
        auto kind = PressKind(w[1]);
        if (!kind) return fail("\"" + w[1] + "\" is not down, up or tap");
        c.kind = *kind;
        if (verb == "key") {
            c.key = ParseKeyCode(w[2]);
            if (c.key == KeyCode::None) return fail("unknown key \"" + w[2] + "\"");
            return true;
        }
        auto n = r.Int(2);
        if (!n) return fail("");
        // Last valid button number. The codes run JoystickButton0 to 19 and Mouse0 to 6 without
        // gaps, so the sum below stays within its family; "pad tap 3" gives JoystickButton3.
        const int last = verb == "pad" ? 19 : 6;
        if (*n < 0 || *n > last) return fail(verb + " button " + w[2] + " does not exist");
        c.key = static_cast<KeyCode>(static_cast<int>(verb == "pad" ? KeyCode::JoystickButton0 : KeyCode::Mouse0) + *n);
        return true;
    }
    if (verb == "axis") {
        if (!r.Count(3, 3)) return fail("");
        auto v = r.Float(2);
        if (!v) return fail("");
        c.kind = Kind::Axis;
        c.name = w[1];
        c.value = *v;
        return true;
    }
    if (verb == "touch") {
        // Three to five words pass here, and the phase then narrows it: began and moved need five,
        // ended three or five, canceled three. "touch 0 ended 100" therefore fails at the second
        // Count.
        if (!r.Count(3, 5)) return fail("");
        auto id = r.Int(1);
        if (!id) return fail("");
        c.finger = *id;
        const std::string& phase = w[2];
        if (phase == "began" || phase == "moved") {
            if (!r.Count(5, 5)) return fail("");
            auto p = r.Point(3);
            if (!p) return fail("");
            c.kind = phase == "began" ? Kind::TouchBegin : Kind::TouchMove;
            c.position = *p;
            c.hasPosition = true;
            return true;
        }
        if (phase == "ended") {
            c.kind = Kind::TouchEnd;
            if (w.size() == 3) return true;
            if (!r.Count(5, 5)) return fail("");
            auto p = r.Point(3);
            if (!p) return fail("");
            c.position = *p;
            c.hasPosition = true;
            return true;
        }
        if (phase == "canceled" || phase == "cancelled") {
            if (!r.Count(3, 3)) return fail("");
            c.kind = Kind::TouchCancel;
            return true;
        }
        return fail("\"" + phase + "\" is not began, moved, ended or canceled");
    }
    if (verb == "joysticks") {
        c.kind = Kind::Joysticks;
        if (w.size() == 2 && w[1] == "none") return true;
        c.names.assign(w.begin() + 1, w.end());
        return true;
    }
    if (verb == "dpi") {
        if (!r.Count(2, 2)) return fail("");
        auto v = r.Float(1);
        if (!v) return fail("");
        if (*v < 0) return fail("dpi can't be negative");
        c.kind = Kind::Dpi;
        c.value = *v;
        return true;
    }
    if (verb == "screen") {
        if (!r.Count(3, 3)) return fail("");
        auto wd = r.Int(1);
        if (!wd) return fail("");
        auto ht = r.Int(2);
        if (!ht) return fail("");
        if (*wd < 1 || *ht < 1) return fail("the screen needs at least one pixel each way");
        c.kind = Kind::ScreenSize;
        c.width = *wd;
        c.height = *ht;
        return true;
    }
    if (verb == "background") {
        if (!r.Count(2, 2)) return fail("");
        if (w[1] != "on" && w[1] != "off") return fail("background takes on or off");
        c.kind = Kind::Background;
        c.on = w[1] == "on";
        return true;
    }
    return fail("unknown command \"" + verb + "\"");
}

}  // namespace

std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, std::string source) {
    std::unique_ptr<InputScript> script(new InputScript);
    script->source_ = std::move(source);
    const auto lines = SplitAnyLineEnd(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        auto report = [&](const std::string& why) {
            std::string msg = fmt::format("{} line {}: {}", script->source_, lineNo, why);
            Log::Error(msg);
            script->errors_.push_back(std::move(msg));
        };
        std::string_view line = Trim(lines[i]);
        if (line.empty() || line[0] == '#') continue;
        if (!StartsWith(line, "frame ")) {
            report("a line starts with \"frame N:\"");
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            report("no \":\" after the frame number");
            continue;
        }
        // 6 is the length of "frame ", and the colon can't lie before it because the prefix was
        // matched. In "frame 12: key tap a" the colon is at 8, so two characters, "12", are
        // parsed.
        auto frame = ParseInt(line.substr(6, colon - 6));
        if (!frame || *frame < 1) {
            report("the frame number is a whole number from 1");
            continue;
        }
        // The cut at semicolons comes before quotes are read, so a quoted word can't contain one.
        // A bad part is reported and dropped alone; the other parts of its line still count.
        for (const std::string& part : Split(line.substr(colon + 1), ';')) {
            std::string error;
            auto words = Words(part, error);
            if (!words) {
                report(error);
                continue;
            }
            if (words->empty()) continue;
            InputCommand c;
            c.frame = *frame;
            c.line = lineNo;
            if (!ReadCommand(*words, c, error)) {
                report(error);
                continue;
            }
            script->commands_.push_back(std::move(c));
        }
    }
    // FeedFrame walks the list from front to back, so it must be in frame order. The sort is
    // stable so that commands of one frame, even from different lines, run as written: a "key
    // down" stays ahead of the "key up" that follows it.
    std::stable_sort(script->commands_.begin(), script->commands_.end(),
                     [](const InputCommand& a, const InputCommand& b) { return a.frame < b.frame; });
    return script;
}

std::unique_ptr<InputScript> InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("input script {} can't be read", file.string()));
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// A script destroyed while playing must leave the driver, which was given its address in Play.
InputScript::~InputScript() { Stop(); }

void InputScript::Play() {
    // Stopping first keeps a script that is already playing from being registered twice, so Play
    // also serves as a restart from the top.
    Stop();
    startFrame_ = Time::frameCount();
    next_ = 0;
    frame_ = 0;
    playing_ = true;
    InputDriver::AddSource(this);
}

// playing_ mirrors the registration with the driver, so a second call does nothing. FeedFrame
// doesn't call this when the commands run out: playing() stays true, and a caller can compare
// frame() with lastFrame() to see the end.
void InputScript::Stop() {
    if (!playing_) return;
    playing_ = false;
    InputDriver::RemoveSource(this);
}

int InputScript::lastFrame() const { return commands_.empty() ? 0 : commands_.back().frame; }

void InputScript::FeedFrame() {
    if (!playing_) return;
    // Play at clock 100 makes clock 101 frame 1. A call in the same frame as Play gives 0, where
    // nothing is due since Parse takes frames from 1. next_ only moves forward here, so a second
    // call in one frame repeats nothing.
    frame_ = static_cast<int>(Time::frameCount() - startFrame_);
    // Frames the program never stepped through (a restarted clock) are skipped, not replayed.
    while (next_ < commands_.size() && commands_[next_].frame < frame_) ++next_;
    while (next_ < commands_.size() && commands_[next_].frame == frame_) Run(commands_[next_++]);
}

void InputScript::Run(const InputCommand& c) {
    switch (c.kind) {
        case Kind::KeyDown: InputDriver::PressKey(c.key); break;
        case Kind::KeyUp: InputDriver::ReleaseKey(c.key); break;
        case Kind::KeyTap: InputDriver::TapKey(c.key); break;
        case Kind::MouseMove: InputDriver::SetMousePosition(c.position); break;
        case Kind::Axis: InputDriver::SetAxis(c.name, c.value); break;
        case Kind::TouchBegin: InputDriver::BeginTouch(c.finger, c.position); break;
        case Kind::TouchMove: InputDriver::MoveTouch(c.finger, c.position); break;
        case Kind::TouchEnd:
            // A script may end a touch without a point ("touch 0 ended"); the driver then gets the
            // finger alone.
            if (c.hasPosition) InputDriver::EndTouch(c.finger, c.position);
            else InputDriver::EndTouch(c.finger);
            break;
        case Kind::TouchCancel: InputDriver::CancelTouch(c.finger); break;
        case Kind::Joysticks: InputDriver::SetJoystickNames(c.names); break;
        case Kind::Dpi: Screen::SetDpi(c.value); break;
        case Kind::ScreenSize: Screen::SetSize(c.width, c.height); break;
        case Kind::Background: Application::SetInBackground(c.on); break;
    }
}

}  // namespace engine
