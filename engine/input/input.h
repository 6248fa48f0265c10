#pragma once
// What the player does, as the game reads it: keys, named axes, touches, the
// mouse and the list of connected gamepads. There is no device here: a driver
// (the program's input script, or a test through InputDriver) says what
// happens, and at the start of each frame the input step turns that into this
// frame's state. "Down" and "up" hold only in the frame of the change.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/types.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vector2 position{0.0f};       // pixels from the bottom left of the screen
    Vector2 deltaPosition{0.0f};  // change since the touch last changed
    float deltaTime = 0.0f;       // real seconds since the touch last changed (0 when it began)
    TouchPhase phase = TouchPhase::Began;
};

const char* TouchPhaseName(TouchPhase phase);

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name, as ParseKeyCode reads it; an unknown name is logged once and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // Named axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse
    // ScrollWheel", or any name a gamepad profile uses). An axis nobody set
    // reads 0; a name that is neither one of those five, nor ever set, nor set
    // up (InputDriver::SetUpAxis) is warned about once. Values come from the
    // driver as they are: GetAxis does no smoothing.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // This frame's touches, in the order they began.
    static int touchCount();
    static const std::vector<Touch>& touches();
    static Touch GetTouch(int index);  // a bad index is logged and gives a default touch

    // Mouse buttons 0 (left), 1 (right), 2 (middle)... are keys Mouse0...
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();

    // Names of the connected gamepads, in platform order.
    static const std::vector<std::string>& GetJoystickNames();
};

// Something that says each frame what the player does (the input script). It
// is asked at the start of every frame, just before the frame's state is made.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void FeedFrame() = 0;
};

// The driver side. Key, mouse-button and touch changes take effect at the
// start of the next frame; of several changes to one key or finger, one is
// taken per frame, in order. Axes, the mouse position and the joystick list
// are plain values and read at once.
class InputDriver {
public:
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    // Down in the next frame, up in the one after.
    static void TapKey(KeyCode key);
    static void PressKey(std::string_view name);
    static void ReleaseKey(std::string_view name);
    static void TapKey(std::string_view name);

    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void SetMousePosition(const Vector2& position);

    static void SetAxis(std::string_view name, float value);
    static void ClearAxes();
    // A name the game reads (a gamepad profile's axis) before anything sets it.
    static void SetUpAxis(std::string_view name);

    // A finger that is already down cannot begin again; moving or lifting a
    // finger that is not down is logged and ignored.
    static void BeginTouch(int fingerId, const Vector2& position);
    static void MoveTouch(int fingerId, const Vector2& position);
    static void EndTouch(int fingerId);
    static void EndTouch(int fingerId, const Vector2& position);
    static void CancelTouch(int fingerId);

    static void SetJoystickNames(std::vector<std::string> names);

    static void AddSource(InputSource* source);
    static void RemoveSource(InputSource* source);

    // Makes the next frame's state now (the input step of the frame does this).
    static void NextFrame();
    // Nothing held, no touches, axes 0, no gamepads; pending changes dropped.
    static void Reset();
};

}  // namespace engine
