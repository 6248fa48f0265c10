/*
 * Implements the part of a component that reaches into its object, scene and scheduler. Identity
 * and messages are forwarded to the owning object, while delayed calls and routines go to the
 * engine's scheduler with this component as their owner. Enabling is the one piece with its own
 * state: a few flags decide whether a step is due, so OnEnable and OnDisable alternate.
 */
#include "engine/scene/component.h"

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/guard.h"
#include "engine/scene/scene.h"
#include "engine/scene/scheduler.h"

namespace engine {

const TypeInfo& Component::StaticType() {
    static const TypeInfo& type = []() -> const TypeInfo& {
        auto* t = new TypeInfo("Component", nullptr, typeid(Component));
        // The type is filled in before it is registered, and it is never deleted, so references to
        // it stay valid for the whole run.
        TypeBuilder<Component> b(*t);
        RegisterType(b);
        TypeInfo::Register(t);
        return *t;
    }();
    return type;
}

void Component::RegisterType(TypeBuilder<Component>&) {}

Component::~Component() = default;

// These forwarders need a component that already belongs to an object; isActiveAndEnabled copes
// with none.
Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake or on an inactive object only the flag changes, and no step is called here.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (enabled && !enableCalled_) {
        // Set before the call, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        enableCalled_ = true;
        GuardedStep<Component>(this, &Component::OnEnable, "OnEnable");
        // A component enabled for the first time still needs its Start; inStartQueue_ keeps it
        // from being queued twice.
        if (!started_ && !inStartQueue_ && gameObject_->scene()) gameObject_->scene()->ComponentAdded(this);
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        GuardedStep<Component>(this, &Component::OnDisable, "OnDisable");
    }
}

void Component::SendMessage(Name method, const MessageArg& arg, SendMessageOptions options) const {
    gameObject_->SendMessage(method, arg, options);
}

void Component::BroadcastMessage(Name method, const MessageArg& arg, SendMessageOptions options) const {
    gameObject_->BroadcastMessage(method, arg, options);
}

void Component::Invoke(Name method, float delay) { Engine::Get().scheduler().ScheduleInvoke(this, method, delay); }

void Component::InvokeRepeating(Name method, float delay, float repeatRate) {
    Engine::Get().scheduler().ScheduleInvoke(this, method, delay, repeatRate);
}

// Doesn't search the scheduler as the named form does; it only moves on the counter that
// invokeEpoch() exposes.
void Component::CancelInvoke() { ++invokeEpoch_; }

void Component::CancelInvoke(Name method) { Engine::Get().scheduler().CancelInvokes(this, method); }

bool Component::IsInvoking() const { return Engine::Get().scheduler().IsInvoking(this); }

bool Component::IsInvoking(Name method) const { return Engine::Get().scheduler().IsInvoking(this, method); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Get().scheduler().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Get().scheduler().StopRoutine(handle); }

void Component::StopAllCoroutines() { Engine::Get().scheduler().StopRoutinesOf(this); }

// Looks the name up in the most-derived class and returns false when it isn't registered. Neither
// the enabled flag nor the object's active state is checked.
bool Component::CallMethod(Name method, const MessageArg& arg) {
    const MethodInfo* m = GetType().FindMethod(method);
    if (!m) return false;
    m->thunk(this, arg, *m);
    return true;
}

namespace detail {
void StartRoutineOn(Component* owner, Routine&& routine) { owner->StartCoroutine(std::move(routine)); }
}  // namespace detail

}  // namespace engine
