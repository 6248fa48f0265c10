#pragma once
// The per-frame input script of the program (docs/input-script.md): which
// keys, pad buttons, axes, touches and mouse buttons change in which frame.
// A playing script is asked by the input step at the start of every frame and
// feeds InputDriver, so that its frame N is the N-th frame after Play.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace engine {

struct InputCommand {
    enum class Kind {
        KeyDown,
        KeyUp,
        KeyTap,
        MouseMove,
        Axis,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        Joysticks,
        Dpi,
        ScreenSize,
        Background
    };
    int frame = 1;
    int line = 0;
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    std::string name;  // axis
    float value = 0;   // axis, dpi
    int finger = 0;
    Vector2 position{0.0f};
    bool hasPosition = false;
    std::vector<std::string> names;  // joysticks
    int width = 0, height = 0;
    bool on = false;  // background
};

class InputScript final : public InputSource {
public:
    // Lines that can't be read are logged as errors ("<source> line N: ...")
    // and left out; the rest plays.
    static std::unique_ptr<InputScript> Parse(std::string_view text, std::string source = "input script");
    // None, with an error logged, when the file can't be read.
    static std::unique_ptr<InputScript> Load(const std::filesystem::path& file);

    ~InputScript() override;
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    void Play();
    void Stop();
    bool playing() const { return playing_; }

    const std::vector<InputCommand>& commands() const { return commands_; }
    const std::vector<std::string>& errors() const { return errors_; }
    int lastFrame() const;
    // The script's frame now being played (0 before the first).
    int frame() const { return frame_; }

    void FeedFrame() override;

private:
    InputScript() = default;
    void Run(const InputCommand& c);

    std::string source_;
    std::vector<InputCommand> commands_;  // by frame, then as written
    std::vector<std::string> errors_;
    size_t next_ = 0;
    int64_t startFrame_ = 0;
    int frame_ = 0;
    bool playing_ = false;
};

}  // namespace engine
