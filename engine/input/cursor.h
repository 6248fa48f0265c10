#pragma once
// The mouse pointer: whether it shows and whether it is held to the window.
// Headless there is no pointer; the state is kept for the game and for tests.
namespace engine {

enum class CursorLockMode { None, Locked, Confined };

const char* CursorLockModeName(CursorLockMode mode);

class Cursor {
public:
    static bool visible();
    static void SetVisible(bool visible);
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    // Shown and free, as at program start.
    static void Reset();
};

}  // namespace engine
