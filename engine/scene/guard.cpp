/*
 * Turns a fault caught by Guarded into one logged line, and lets a ReceiverWatch be made from a
 * receiver known only as an Object.
 */
#include "engine/scene/guard.h"

#include "engine/base/log.h"

namespace engine {
namespace detail {

void ReportFault(const Object* receiver, const Where& where, const char* what) noexcept {
    try {
        std::string step = where.method.valid() ? fmt::format("{} {}", where.step, where.method.str()) : where.step;
        std::string text;
        // A null receiver fails both casts and lands in the last branch, where only the step and
        // the fault are named.
        if (auto* c = dynamic_cast<const Component*>(receiver); c && c->gameObject())
            text = fmt::format("{} of {} on '{}': {}", step, c->GetType().name(), c->gameObject()->name(), what);
        else if (auto* go = dynamic_cast<const GameObject*>(receiver))
            text = fmt::format("{} on '{}': {}", step, go->name(), what);
        else text = fmt::format("{}: {}", step, what);
        Log::Error(text);
    } catch (...) {
        // Out of memory while reporting: the fault stays contained, unreported.
    }
}

}  // namespace detail

ReceiverWatch::ReceiverWatch(Object* receiver) {
    // The static type of `c` picks the Component* constructor, so this one does not call itself.
    // When both casts fail the defaults stay.
    if (auto* c = dynamic_cast<Component*>(receiver)) *this = ReceiverWatch(c);
    else if (auto* go = dynamic_cast<GameObject*>(receiver)) *this = ReceiverWatch(go);
}

}  // namespace engine
