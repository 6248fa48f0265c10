/*
 * Keeps the pointer's visibility and lock mode in one static state, which Cursor's methods read
 * and write directly. The registered CursorSystem restores the defaults on a reset, so a hidden or
 * locked pointer doesn't outlast it.
 */
#include "engine/input/cursor.h"

#include "engine/scene/engine.h"

namespace engine {
namespace {

struct CursorState {
    bool visible = true;
    CursorLockMode lock = CursorLockMode::None;
};

CursorState& S() {
    static CursorState s;
    return s;
}

class CursorSystem : public System {
public:
    void OnReset() override { Cursor::Reset(); }
};

SystemRegistrar<CursorSystem> registrar{SystemRank::Cursor};

}  // namespace

const char* CursorLockModeName(CursorLockMode mode) {
    switch (mode) {
        case CursorLockMode::None: return "None";
        case CursorLockMode::Locked: return "Locked";
        case CursorLockMode::Confined: return "Confined";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "?";
}

bool Cursor::visible() { return S().visible; }
void Cursor::SetVisible(bool visible) { S().visible = visible; }
CursorLockMode Cursor::lockState() { return S().lock; }
void Cursor::SetLockState(CursorLockMode mode) { S().lock = mode; }
void Cursor::Reset() { S() = CursorState{}; }

}  // namespace engine
