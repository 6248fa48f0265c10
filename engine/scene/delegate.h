#pragma once
// A state machine's current action: a weak handle to an object and one of its
// parameterless methods. Virtual methods dispatch to the most-derived
// override, two delegates compare equal when they name the same object and
// the same member, and a call on a destroyed object is skipped.
//
//   VoidFunction<Enemy> state;
//   state.Set(this, &Enemy::Patrol);
//   if (state == &Enemy::Patrol) ...
//   state();                        // false once the enemy is gone
//
// State names come from the class's registration: `.State("Patrol",
// &Enemy::Patrol)` or `KV_STATE(Enemy, Patrol);`; methods registered with
// `.Method` are named too.
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/base/name.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"

namespace engine {

namespace detail {
void ReportDeadDelegate(const std::string& owner, Name state);
}

template <class Owner>
class Delegate {
public:
    using Method = void (Owner::*)();

    Delegate() = default;
    Delegate(std::nullptr_t) {}
    Delegate(Owner* object, Method method) : object_(object), method_(method), type_(TypeOf(object)) {}
    // A method that only a derived class has, on an object of that class.
    template <class D, class = std::enable_if_t<std::is_base_of_v<Owner, D> && !std::is_same_v<Owner, D>>>
    Delegate(D* object, void (D::*method)())
        : object_(object), method_(static_cast<Method>(method)), type_(TypeOf(object)) {}
    // A derived class's delegate held as its base's: the object stays the derived one.
    template <class D, class = std::enable_if_t<std::is_base_of_v<Owner, D> && !std::is_same_v<Owner, D>>>
    Delegate(const Delegate<D>& other)  // NOLINT: a Soldier's state is an Enemy's state
        : object_(other.object()), method_(static_cast<Method>(other.method())), type_(other.type()) {}

    template <class... A>
    void Set(A&&... args) {
        *this = Delegate(std::forward<A>(args)...);
    }
    void Clear() { *this = Delegate(); }

    Owner* object() const { return object_.get(); }
    Method method() const { return method_; }
    // The object's class as it was when the delegate was made (it outlives the object).
    const TypeInfo* type() const { return type_; }
    explicit operator bool() const { return method_ != nullptr && object_.get() != nullptr; }

    // Calls the method; false, and one log line per delegate, once the object is gone.
    bool operator()() const {
        Owner* o = object_.get();
        if (!method_) return false;
        if (!o) [[unlikely]] {
            if (!reported_) {
                reported_ = true;
                detail::ReportDeadDelegate(OwnerName(), name());
            }
            return false;
        }
        (o->*method_)();
        return true;
    }

    // An override is the same member as the method it overrides.
    bool operator==(const Delegate& o) const { return object_.get() == o.object_.get() && method_ == o.method_; }
    template <class B, class = std::enable_if_t<std::is_base_of_v<B, Owner>>>
    bool operator==(void (B::*method)()) const {
        return method_ != nullptr && method_ == static_cast<Method>(method);
    }
    bool operator==(std::nullptr_t) const { return method_ == nullptr; }

    // The registered name ("Patrol"); invalid when none is registered or empty.
    Name name() const {
        if (!method_) return Name();
        unsigned char bytes[sizeof(Method)];
        std::memcpy(bytes, &method_, sizeof(Method));
        // The object's own class: a derived class may name states of its own.
        return type_ ? type_->FindStateName(bytes, sizeof(bytes)) : Name();
    }
    // The name for logs and tests: "Patrol", "none" when empty, "?" when unregistered.
    std::string stateName() const {
        if (!method_) return "none";
        Name n = name();
        return n.valid() ? n.str() : "?";
    }

private:
    template <class T>
    static const TypeInfo* TypeOf(T* object) {
        if constexpr (requires { object->GetType(); }) return object ? &object->GetType() : nullptr;
        else return nullptr;
    }
    std::string OwnerName() const { return type_ ? type_->name() : "object"; }

    Ref<Owner> object_;
    Method method_ = nullptr;
    const TypeInfo* type_ = nullptr;
    mutable bool reported_ = false;
};

// The name game classes use for their state delegates.
template <class Owner>
using VoidFunction = Delegate<Owner>;

}  // namespace engine

// In a registration body: names a state method after itself.
#define KV_STATE(Cls, Method) t.State(#Method, &Cls::Method)
