#pragma once
// Per-class tables: designer-set fields, named methods (message handlers,
// delayed-call targets and clip-event receivers are one table), the factory
// and the execution priority. One registration function per class, inherited,
// looked up by interned name.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/name.h"

namespace engine {

class Component;
class GameObject;
class Routine;
class LoadContext;
class SaveContext;

// The one optional value of a named message, held by reference for the call.
class MessageArg {
public:
    MessageArg() = default;
    template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, MessageArg> &&
                                                !std::is_array_v<std::remove_reference_t<T>>>>
    MessageArg(const T& value) : value_(&value), type_(&typeid(T)) {}  // NOLINT: any value may be sent

    bool empty() const { return type_ == nullptr; }
    // The value for logs and tests: numbers, text, names and objects read
    // plainly, anything else by its type.
    std::string ToString() const;
    // Readable type names ("float", "korvane::DamageParams"); "nothing" for none.
    static std::string TypeName(const std::type_info* type);
    const std::type_info* type() const { return type_; }
    template <class T>
    const T* As() const {
        // The address first: one type has one type_info almost always.
        return type_ == &typeid(T) || (type_ && *type_ == typeid(T)) ? static_cast<const T*>(value_) : nullptr;
    }

private:
    const void* value_ = nullptr;
    const std::type_info* type_ = nullptr;
};

struct MethodInfo;
using MethodThunk = void (*)(Component* self, const MessageArg& arg, const MethodInfo& method);

struct MethodInfo {
    Name name;
    const std::type_info* argType = nullptr;  // none: the method takes no value
    bool isRoutine = false;
    MethodThunk thunk = nullptr;
    alignas(void*) unsigned char target[2 * sizeof(void*)] = {};  // the member function pointer
    const class TypeInfo* owner = nullptr;
};

// Records the value type of a message name; a second declaration with another type is reported.
void DeclareMessage(Name name, const std::type_info* valueType);
// The declared value type of a name, when it was declared with one.
bool FindDeclaredMessage(Name name, const std::type_info** valueType);

// A message name declared once with the type of its value:
//   inline const engine::Message<float> kGetDamage{"GetDamage"};
//   inline const engine::Message<> kKillMain{"KillMain"};
// A handler registered under it must take that type (or nothing), and a send
// through it converts the value to that type where it is written, so an int
// reaches a float handler and a Ref<T> a T* one.
template <class T = void>
class Message {
public:
    using Value = T;
    explicit Message(const char* name) : name_(name) { DeclareMessage(name_, ValueType()); }

    Name name() const { return name_; }
    const char* c_str() const { return name_.c_str(); }
    static const std::type_info* ValueType() {
        if constexpr (std::is_void_v<T>) return nullptr;
        else return &typeid(T);
    }

private:
    Name name_;
};

// A hook that sees every send and broadcast before dispatch (tests, tracing).
struct SendRecord {
    enum class Kind { Send, Broadcast } kind;
    Name name;
    const GameObject* target;
    const MessageArg* arg;
};
using SendHook = void (*)(const SendRecord& record, void* user);
void SetSendHook(SendHook hook, void* user);
namespace detail {
extern SendHook g_sendHook;
extern void* g_sendHookUser;
inline void NotifySend(SendRecord::Kind kind, Name name, const GameObject* target, const MessageArg& arg) {
    if (g_sendHook) [[unlikely]]
        g_sendHook(SendRecord{kind, name, target, &arg}, g_sendHookUser);
}
}  // namespace detail

struct FieldInfo;
using FieldReader = bool (*)(Component* self, const nlohmann::json& value, LoadContext& ctx, const FieldInfo& field);
using FieldWriter = void (*)(const Component* self, nlohmann::json& out, SaveContext& ctx, const FieldInfo& field);

struct FieldInfo {
    Name name;
    std::string typeName;
    FieldReader read = nullptr;
    FieldWriter write = nullptr;
    alignas(void*) unsigned char target[2 * sizeof(void*)] = {};  // the member data pointer
};

class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base, const std::type_info& cppType);

    const std::string& name() const { return name_; }
    Name internedName() const { return internedName_; }
    const TypeInfo* base() const { return base_; }
    const std::type_info& cppType() const { return *cppType_; }
    bool IsA(const TypeInfo& other) const;

    bool CanCreate() const { return factory_ != nullptr; }
    std::unique_ptr<Component> Create() const;

    // Most-derived entry for the name, inherited entries included; null when absent.
    const MethodInfo* FindMethod(Name name) const {
        if (!resolved_) [[unlikely]]
            Resolve();
        for (uint32_t i = name.id() & mask_;; i = (i + 1) & mask_) {
            const MethodInfo* m = table_[i];
            if (!m) [[unlikely]]
                return anyMethod_ ? AnyMethodFor(name) : nullptr;
            if (m->name == name) return m;
        }
    }
    const FieldInfo* FindField(Name name) const;
    // The class's own entry for the name, not an inherited one.
    const MethodInfo* FindOwnMethod(Name name) const;
    // Fields of the class and its bases, bases first.
    std::vector<const FieldInfo*> AllFields() const;

    int executionOrder() const { return executionOrder_; }

    // The registered name of a parameterless method, by its member pointer's
    // bytes; the class's own entries, then its bases'. Invalid when unnamed.
    Name FindStateName(const void* method, std::size_t size) const;

    // Registration (TypeBuilder).
    void AddMethod(MethodInfo method);
    void AddField(FieldInfo field);
    void SetFactory(std::unique_ptr<Component> (*factory)()) { factory_ = factory; }
    void SetExecutionOrder(int order) {
        executionOrder_ = order;
        hasOwnOrder_ = true;
    }
    void AddStateName(Name name, const void* method, std::size_t size);
    // A receiver of every name (test recorders): its entries are made on first use.
    void SetAnyMethod(MethodInfo method);

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* FindInterned(Name name);
    static void Register(TypeInfo* type);

private:
    void Resolve() const;
    const MethodInfo* AnyMethodFor(Name name) const;

    std::string name_;
    Name internedName_;
    const TypeInfo* base_;
    const std::type_info* cppType_;
    std::unique_ptr<Component> (*factory_)() = nullptr;
    int executionOrder_ = 0;
    bool hasOwnOrder_ = false;
    std::vector<MethodInfo> ownMethods_;
    std::vector<FieldInfo> ownFields_;
    struct StateName {
        Name name;
        unsigned char method[2 * sizeof(void*)];
    };
    std::vector<StateName> ownStates_;
    std::unique_ptr<MethodInfo> ownAnyMethod_;
    mutable const MethodInfo* anyMethod_ = nullptr;  // own or inherited, set by Resolve
    mutable std::vector<std::unique_ptr<MethodInfo>> anyEntries_;

    // Open-addressed table of method entries keyed by name id, built on first use.
    mutable std::vector<const MethodInfo*> table_;
    mutable uint32_t mask_ = 0;
    mutable bool resolved_ = false;
};

template <class T>
struct IsRoutineResult : std::is_same<T, Routine> {};

namespace detail {
void ReportBadArgument(const Component* self, const MethodInfo& method, const MessageArg& arg);
void StartRoutineOn(Component* owner, Routine&& routine);
template <class R>
void Complete(Component* self, R&& result) {
    if constexpr (std::is_same_v<std::decay_t<R>, Routine>) StartRoutineOn(self, std::move(result));
}
}  // namespace detail

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type_(type) {}

    // A named method with no value or one value of any type; it may be a routine.
    template <class R>
    TypeBuilder& Method(Name name, R (C::*fn)()) {
        return AddMethod<R>(name, fn, nullptr);
    }
    template <class R, class P>
    TypeBuilder& Method(Name name, R (C::*fn)(P)) {
        return AddMethod<R>(name, fn, &typeid(std::decay_t<P>));
    }

    // Under a typed message: the handler takes the message's type or nothing.
    template <class T, class R>
    TypeBuilder& Method(const Message<T>& message, R (C::*fn)()) {
        return Method(message.name(), fn);
    }
    template <class T, class R, class P>
    requires std::is_same_v<std::decay_t<P>, T> TypeBuilder& Method(const Message<T>& message, R (C::*fn)(P)) {
        return Method(message.name(), fn);
    }

    // Names a state method for delegates' logs (see delegate.h).
    TypeBuilder& State(const char* name, void (C::*fn)()) {
        type_.AddStateName(Name(name), &fn, sizeof(fn));
        return *this;
    }

    // Receives every message name that the class has no method for.
    TypeBuilder& AnyMethod(void (C::*fn)(Name, const MessageArg&)) {
        MethodInfo m;
        std::memcpy(m.target, &fn, sizeof(fn));
        m.thunk = +[](Component* self, const MessageArg& arg, const MethodInfo& method) {
            void (C::*f)(Name, const MessageArg&);
            std::memcpy(&f, method.target, sizeof(f));
            (static_cast<C*>(self)->*f)(method.name, arg);
        };
        type_.SetAnyMethod(std::move(m));
        return *this;
    }

    template <class T>
    TypeBuilder& Field(Name name, T C::*member);
    // Field names are data keys, not message names: a literal is fine here.
    template <class T>
    TypeBuilder& Field(const char* name, T C::*member) {
        return Field(Name(name), member);
    }

    TypeBuilder& ExecutionOrder(int order) {
        type_.SetExecutionOrder(order);
        return *this;
    }

private:
    template <class R, class Fn>
    TypeBuilder& AddMethod(Name name, Fn fn, const std::type_info* argType) {
        static_assert(std::is_same_v<R, void> || std::is_same_v<R, Routine>,
                      "named methods return void or are routines");
        MethodInfo m;
        m.name = name;
        m.argType = argType;
        m.isRoutine = std::is_same_v<R, Routine>;
        static_assert(sizeof(Fn) <= sizeof(m.target));
        std::memcpy(m.target, &fn, sizeof(Fn));
        m.thunk = &Thunk<Fn>;
        type_.AddMethod(std::move(m));
        return *this;
    }

    template <class Fn>
    static void Thunk(Component* self, const MessageArg& arg, const MethodInfo& method) {
        Fn fn;
        std::memcpy(&fn, method.target, sizeof(Fn));
        C* obj = static_cast<C*>(self);
        Invoke(obj, fn, arg, method);
    }

    template <class R>
    static void Invoke(C* obj, R (C::*fn)(), const MessageArg&, const MethodInfo&) {
        if constexpr (std::is_void_v<R>) (obj->*fn)();
        else detail::Complete(obj, (obj->*fn)());
    }
    template <class R, class P>
    static void Invoke(C* obj, R (C::*fn)(P), const MessageArg& arg, const MethodInfo& method) {
        using A = std::decay_t<P>;
        const A* value = arg.template As<A>();
        if (!value) {
            detail::ReportBadArgument(obj, method, arg);
            return;
        }
        if constexpr (std::is_void_v<R>) (obj->*fn)(*value);
        else detail::Complete(obj, (obj->*fn)(*value));
    }

    TypeInfo& type_;
};

// Defines the registry entry of a class; used by KV_REGISTER.
template <class C>
TypeInfo& DefineType(const char* name, const TypeInfo* base, void (*registerFn)(TypeBuilder<C>&)) {
    auto* type = new TypeInfo(name, base, typeid(C));  // lives for the whole run
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
        type->SetFactory(+[]() -> std::unique_ptr<Component> { return std::make_unique<C>(); });
    TypeBuilder<C> builder(*type);
    registerFn(builder);
    TypeInfo::Register(type);
    return *type;
}

}  // namespace engine

// Inside a component class: its registry entry and the dispatch hook.
#define KV_COMPONENT(Cls, Base)                                                 \
public:                                                                         \
    using Super = Base;                                                         \
    static const ::engine::TypeInfo& StaticType();                              \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); } \
    static void RegisterType(::engine::TypeBuilder<Cls>& t);                    \
                                                                                \
private:

// In the class's source file, followed by the registration body using `t`.
#define KV_REGISTER(Cls)                                                                       \
    const ::engine::TypeInfo& Cls::StaticType() {                                              \
        static const ::engine::TypeInfo& type =                                                \
            ::engine::DefineType<Cls>(#Cls, &Cls::Super::StaticType(), &Cls::RegisterType);    \
        return type;                                                                           \
    }                                                                                          \
    [[maybe_unused]] static const ::engine::TypeInfo& kv_registered_##Cls = Cls::StaticType(); \
    void Cls::RegisterType([[maybe_unused]] ::engine::TypeBuilder<Cls>& t)
