#pragma once
// Game code runs inside the engine's loops. A fault in one callback (an
// exception out of it, a checked dereference of a dead handle included) costs
// one logged error naming the object, the class and the step, and the loop
// goes on with the next receiver. Every loop calls game code through Guarded.
//
// The same loops share one rule for receivers switched off mid-dispatch: a
// component disabled, or an object deactivated, by an earlier receiver of the
// same dispatch gets nothing more of it; one that was already off when the
// dispatch began still gets it. ReceiverWatch tells them apart.
#include <exception>

#include "engine/base/name.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace engine {

// The step that ran: "Update", or a kind and a name ("SendMessage" Hit).
struct Where {
    const char* step;
    Name method{};
};

namespace detail {
[[gnu::cold]] void ReportFault(const Object* receiver, const Where& where, const char* what) noexcept;
inline int g_gameCodeDepth = 0;
struct GameCodeDepth {
    GameCodeDepth() { ++g_gameCodeDepth; }
    ~GameCodeDepth() { --g_gameCodeDepth; }
};
}  // namespace detail

// True while game code runs (inside a Guarded call): what the engine is
// walking then must not be freed under it (a scene replaced at once).
inline bool InGameCode() { return detail::g_gameCodeDepth > 0; }

// Runs `call`; false when it failed (and the failure was logged).
template <class F>
bool Guarded(const Object* receiver, const Where& where, F&& call) {
    detail::GameCodeDepth depth;
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        detail::ReportFault(receiver, where, e.what());
    } catch (...) {
        detail::ReportFault(receiver, where, "an exception of unknown type");
    }
    return false;
}

// One of a component's own steps (Awake, Update...).
template <class C>
bool GuardedStep(C* component, void (C::*step)(), const char* name) {
    return Guarded(component, Where{name}, [&] { (component->*step)(); });
}

// Taken when a dispatch begins, asked before each call.
class ReceiverWatch {
public:
    ReceiverWatch() = default;
    explicit ReceiverWatch(Component* receiver)
        : receiver_(receiver), component_(receiver), watched_(receiver && receiver->gameObject()) {
        if (!watched_) return;
        wasActive_ = receiver->gameObject()->activeInHierarchy();
        wasEnabled_ = receiver->enabled();
    }
    explicit ReceiverWatch(GameObject* receiver)
        : receiver_(receiver), watched_(receiver != nullptr), wasActive_(receiver && receiver->activeInHierarchy()) {}
    // A component, an object or neither (a listener without an owner).
    explicit ReceiverWatch(Object* receiver);
    // Gone, or switched off since the watch began. A watch of nothing is
    // never switched off.
    bool SwitchedOff() const {
        if (!watched_) return false;
        Object* o = receiver_.get();
        if (!o) return true;
        GameObject* go = component_ ? component_->gameObject() : static_cast<GameObject*>(o);
        return (wasActive_ && !go->activeInHierarchy()) || (wasEnabled_ && !component_->enabled());
    }

private:
    Ref<Object> receiver_;
    Component* component_ = nullptr;
    bool watched_ = false;
    bool wasActive_ = false;
    bool wasEnabled_ = false;
};

}  // namespace engine
