/*
 * Turns queued key and touch changes into the state the game reads for one frame. InputDriver's
 * methods append the changes to a pending list in the shared State. InputSystem first lets the
 * sources feed that list and then calls NextFrame, which applies what this frame may take, works
 * out the down and up edges and copies the touches to a snapshot. Input's queries answer from that
 * result, so keys and touches hold still between two calls of NextFrame. Axes, the mouse position
 * and the joystick names skip the queue and change at once.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_set>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {

enum class TouchEvent { Begin, Move, End, Cancel };

struct Pending {
    // Decides which fields count: key and down for a key change, the finger and touch fields for a
    // touch.
    bool isTouch = false;
    KeyCode key = KeyCode::None;
    bool down = false;
    int finger = -1;
    TouchEvent touchEvent = TouchEvent::Begin;
    Vector2 position{0.0f};
    // False for a lift or cancel given without a place; the touch then keeps its last position.
    bool hasPosition = false;
};

struct TouchState {
    Touch touch;
    // Unscaled time of the last applied change, from which the touch's deltaTime is worked out.
    double lastChange = 0;
};

struct State {
    // held carries over from frame to frame; down and up are rebuilt from it by each NextFrame.
    std::array<bool, kKeyCodeCount> held{}, down{}, up{};
    std::vector<Pending> pending;
    // The working list, which lives across frames; the game only gets the snapshot copied from it.
    std::vector<TouchState> touches;
    std::vector<Touch> snapshot;
    // std::less<> lets a string_view be looked up without building a std::string.
    std::map<std::string, float, std::less<>> axes;
    // Names that read 0 without a complaint until set; a reset keeps the defaults only.
    std::set<std::string, std::less<>> setUp{"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};
    std::set<std::string, std::less<>> reported;
    std::vector<std::string> joysticks;
    Vector3 mouse{0.0f};
    // Not owned: a source has to be removed before it is destroyed.
    std::vector<InputSource*> sources;
};

State& S() {
    static State s;
    return s;
}

size_t Index(KeyCode key) { return static_cast<size_t>(key); }
bool Valid(KeyCode key) { return key != KeyCode::None && Index(key) < static_cast<size_t>(kKeyCodeCount); }

KeyCode NamedKey(std::string_view name) {
    KeyCode key = ParseKeyCode(name);
    // The None that comes back for an unknown name makes queries read false and QueueKey drop the
    // change.
    if (key == KeyCode::None) Log::WarningOnce(fmt::format("Input key named \"{}\" is unknown", name));
    return key;
}

KeyCode MouseKey(int button) {
    if (button < 0 || button > 6) {
        Log::WarningOnce(fmt::format("Invalid mouse button {}", button));
        return KeyCode::None;
    }
    // Relies on Mouse0 to Mouse6 having consecutive values in KeyCode.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

void QueueKey(KeyCode key, bool down) {
    // Refused here so that NextFrame can index held by a queued key without checking it again.
    if (!Valid(key)) return;
    Pending p;
    p.key = key;
    p.down = down;
    S().pending.push_back(p);
}

void QueueTouch(int finger, TouchEvent event, const Vector2* position) {
    Pending p;
    p.isTouch = true;
    p.finger = finger;
    p.touchEvent = event;
    if (position) {
        p.position = *position;
        p.hasPosition = true;
    }
    S().pending.push_back(p);
}

TouchState* FindTouch(int finger) {
    for (auto& t : S().touches)
        if (t.touch.fingerId == finger) return &t;
    return nullptr;
}

void ApplyTouch(const Pending& p, double now) {
    auto& s = S();
    TouchState* t = FindTouch(p.finger);
    if (p.touchEvent == TouchEvent::Begin) {
        if (t) {
            Log::Warning(fmt::format("Touch {} began while it is already down; ignored", p.finger));
            return;
        }
        TouchState ts;
        ts.touch.fingerId = p.finger;
        ts.touch.position = p.position;
        ts.touch.phase = TouchPhase::Began;
        ts.lastChange = now;
        s.touches.push_back(ts);
        return;
    }
    if (!t) {
        Log::Warning(fmt::format("Touch {} is not down; its change is ignored", p.finger));
        return;
    }
    Touch& touch = t->touch;
    if (p.touchEvent == TouchEvent::Move) {
        // lastChange stays as it is too, so the touch's deltaTime keeps growing from the last real
        // change.
        if (p.position == touch.position) return;  // no change: it stays stationary
        touch.phase = TouchPhase::Moved;
    } else {
        touch.phase = p.touchEvent == TouchEvent::End ? TouchPhase::Ended : TouchPhase::Canceled;
    }
    // Without a position, deltaPosition keeps the zero that NextFrame gave it.
    if (p.hasPosition) {
        touch.deltaPosition = p.position - touch.position;
        touch.position = p.position;
    }
    // Must come before lastChange is moved to now, or the difference would always be 0.
    touch.deltaTime = static_cast<float>(now - t->lastChange);
    t->lastChange = now;
}

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// --- Input -----------------------------------------------------------------------

bool Input::GetKey(KeyCode key) { return Valid(key) && S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Valid(key) && S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Valid(key) && S().up[Index(key)]; }
bool Input::GetKey(std::string_view name) { return GetKey(NamedKey(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(NamedKey(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(NamedKey(name)); }

bool Input::anyKey() {
    const auto& h = S().held;
    return std::any_of(h.begin(), h.end(), [](bool b) { return b; });
}

bool Input::anyKeyDown() {
    const auto& d = S().down;
    return std::any_of(d.begin(), d.end(), [](bool b) { return b; });
}

float Input::GetAxis(std::string_view name) { return GetAxisRaw(name); }

float Input::GetAxisRaw(std::string_view name) {
    auto& s = S();
    if (auto it = s.axes.find(name); it != s.axes.end()) return it->second;
    // The order matters: a name is put in reported only if it isn't set up, and only the insertion
    // that succeeds warns. A reset empties the set, so the warning can come once more.
    if (!s.setUp.contains(name) && s.reported.emplace(name).second)
        Log::Warning(fmt::format("Input axis \"{}\" is not set up; it reads 0", name), KV_HERE);
    return 0.0f;
}

int Input::touchCount() { return static_cast<int>(S().snapshot.size()); }
const std::vector<Touch>& Input::touches() { return S().snapshot; }

Touch Input::GetTouch(int index) {
    const auto& t = S().snapshot;
    KV_FAIL_IF(index < 0 || index >= static_cast<int>(t.size()), Touch{}, "touch index {} out of range (count {})",
               index, t.size());
    return t[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
Vector3 Input::mousePosition() { return S().mouse; }
const std::vector<std::string>& Input::GetJoystickNames() { return S().joysticks; }

// --- InputDriver ------------------------------------------------------------------

void InputDriver::PressKey(KeyCode key) { QueueKey(key, true); }
void InputDriver::ReleaseKey(KeyCode key) { QueueKey(key, false); }
// Both changes are queued at once, and NextFrame spreads them over two frames. If the key is
// already held, the press changes nothing and uses no turn, so the release takes effect in the
// very next frame.
void InputDriver::TapKey(KeyCode key) {
    QueueKey(key, true);
    QueueKey(key, false);
}
void InputDriver::PressKey(std::string_view name) { PressKey(NamedKey(name)); }
void InputDriver::ReleaseKey(std::string_view name) { ReleaseKey(NamedKey(name)); }
void InputDriver::TapKey(std::string_view name) { TapKey(NamedKey(name)); }

void InputDriver::PressMouseButton(int button) { PressKey(MouseKey(button)); }
void InputDriver::ReleaseMouseButton(int button) { ReleaseKey(MouseKey(button)); }
void InputDriver::SetMousePosition(const Vector2& position) { S().mouse = Vector3(position, 0.0f); }

void InputDriver::SetAxis(std::string_view name, float value) {
    auto& axes = S().axes;
    if (auto it = axes.find(name); it != axes.end()) {
        it->second = value;
    } else {
        axes.emplace(std::string(name), value);
        // Remembers the name apart from its value, so that after ClearAxes the axis reads 0
        // without a warning.
        SetUpAxis(name);
    }
}

void InputDriver::ClearAxes() { S().axes.clear(); }

void InputDriver::SetUpAxis(std::string_view name) { S().setUp.emplace(name); }

void InputDriver::BeginTouch(int fingerId, const Vector2& position) {
    QueueTouch(fingerId, TouchEvent::Begin, &position);
}
void InputDriver::MoveTouch(int fingerId, const Vector2& position) {
    QueueTouch(fingerId, TouchEvent::Move, &position);
}
void InputDriver::EndTouch(int fingerId) { QueueTouch(fingerId, TouchEvent::End, nullptr); }
void InputDriver::EndTouch(int fingerId, const Vector2& position) { QueueTouch(fingerId, TouchEvent::End, &position); }
void InputDriver::CancelTouch(int fingerId) { QueueTouch(fingerId, TouchEvent::Cancel, nullptr); }

void InputDriver::SetJoystickNames(std::vector<std::string> names) { S().joysticks = std::move(names); }

void InputDriver::AddSource(InputSource* source) {
    auto& v = S().sources;
    // A source added twice would otherwise feed its changes twice in each frame.
    if (source && std::find(v.begin(), v.end(), source) == v.end()) v.push_back(source);
}

void InputDriver::RemoveSource(InputSource* source) { std::erase(S().sources, source); }

void InputDriver::NextFrame() {
    auto& s = S();
    // Unscaled, so touch times keep running when the time scale is 0.
    const double now = Time::state().unscaledTime;
    // A copy from before the changes, to compare with for the edges below.
    const auto before = s.held;

    // A lifted finger is reported once, in the frame it lifted.
    std::erase_if(s.touches, [](const TouchState& t) {
        // Dropped before the queue is applied, so a finger that lifted last frame can begin again
        // in this one.
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        // The default for a touch with no change this frame; ApplyTouch overwrites it below.
        // deltaTime is counted from lastChange, which stays put.
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vector2(0.0f);
        t.touch.deltaTime = static_cast<float>(now - t.lastChange);
    }

    // One change per key and per finger in a frame; the rest wait, in order.
    std::vector<Pending> later;
    std::unordered_set<int> keysTaken, fingersTaken;
    for (const Pending& p : s.pending) {
        if (p.isTouch) {
            // The finger's turn is used even if ApplyTouch then ignores the change, such as a move
            // to the same position. A key change without effect uses no turn.
            if (!fingersTaken.insert(p.finger).second) {
                later.push_back(p);
                continue;
            }
            ApplyTouch(p, now);
        } else {
            // Take press, release, press on a key that is up: the first press is applied now and
            // the other two wait. If held were compared before keysTaken, the last press would
            // look already done and be lost.
            const int k = static_cast<int>(p.key);
            // Behind this frame's change the key's state is not known yet: wait in turn.
            if (keysTaken.contains(k)) {
                later.push_back(p);
                continue;
            }
            if (s.held[Index(p.key)] == p.down) continue;  // already so: no change to spend a frame on
            keysTaken.insert(k);
            s.held[Index(p.key)] = p.down;
        }
    }
    // Replaced only after the loop, which still refers to elements of the old list.
    s.pending = std::move(later);

    for (size_t i = 0; i < s.held.size(); ++i) {
        // With at most one change per key in a frame, a press and its release never cancel out
        // unseen, and down and up are never both set for a key.
        s.down[i] = s.held[i] && !before[i];
        s.up[i] = !s.held[i] && before[i];
    }
    // Refilled in place, so a reference from Input::touches() shows the new frame's touches from
    // here on.
    s.snapshot.clear();
    for (const auto& t : s.touches) s.snapshot.push_back(t.touch);
}

void InputDriver::Reset() {
    auto& s = S();
    // The sources are taken out first because the fresh State would forget them; whoever
    // registered stays registered. Everything else goes, including axis names set up beyond the
    // defaults.
    auto sources = std::move(s.sources);
    s = State{};
    s.sources = std::move(sources);
}

namespace {

class InputSystem : public System {
public:
    void OnInput() override {
        // A source may remove itself while it feeds.
        auto sources = S().sources;
        // Walks a copy, since feeding may change the list, and looks each pointer up in the live
        // list before using it: one source may have removed another that no longer exists. A
        // source added during the loop is first fed in the next frame.
        for (InputSource* src : sources)
            if (std::find(S().sources.begin(), S().sources.end(), src) != S().sources.end()) src->FeedFrame();
        // Runs after the feeding, so what the sources queued takes effect in this same frame.
        InputDriver::NextFrame();
    }
    void OnReset() override { InputDriver::Reset(); }
};

SystemRegistrar<InputSystem> registrar{SystemRank::Input};

}  // namespace
}  // namespace engine
