/*
 * Keeps a table of component classes by interned name, and for each class its methods, fields,
 * state names and factory. Registration code fills a TypeInfo through the Add and Set calls before
 * Register publishes it; lookups then walk from the class through its bases, so the most-derived
 * entry wins. Method lookup flattens that walk into a hash table built by Resolve on first use.
 * Declared message types sit in a second table, and handlers are checked against them whichever of
 * the two comes first. Mismatches are logged, not refused.
 */
#include "engine/scene/type_registry.h"

#include <cxxabi.h>
#include <cstdlib>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// A function-local static is built on first call, so the static initializers that KV_REGISTER
// creates can register classes whatever order the source files initialize in.
std::unordered_map<uint32_t, TypeInfo*>& TypesByName() {
    static std::unordered_map<uint32_t, TypeInfo*> types;
    return types;
}

// Readable type names for the log ("float", "korvane::DamageParams").
std::string ArgTypeName(const std::type_info* t) {
    if (!t) return "nothing";
    // The math types by the names the game writes, not glm's.
    if (*t == typeid(Vector2)) return "Vector2";
    if (*t == typeid(Vector3)) return "Vector3";
    if (*t == typeid(Vector4)) return "Vector4";
    if (*t == typeid(Quaternion)) return "Quaternion";
    int status = 0;
    // The demangler returns a malloc'd buffer, hence the free below, which also accepts null. If
    // demangling fails, the raw name is used.
    char* readable = abi::__cxa_demangle(t->name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : t->name();
    std::free(readable);
    return out;
}

// A null valueType marks a message declared to carry no value, which differs from a name that has
// no entry at all.
struct DeclaredMessage {
    const std::type_info* valueType;
};

std::unordered_map<uint32_t, DeclaredMessage>& DeclaredMessages() {
    static std::unordered_map<uint32_t, DeclaredMessage> messages;
    return messages;
}

// Two nulls match and null never matches a type. Equal types may have separate type_info objects,
// so differing addresses still need the value comparison.
bool SameType(const std::type_info* a, const std::type_info* b) { return a == b || (a && b && *a == *b); }

void ReportMessageMismatch(const TypeInfo& type, const MethodInfo& m, const std::type_info* declared) {
    Log::Error(fmt::format("{}.{} takes {} but the message {} carries {}", type.name(), m.name.str(),
                           ArgTypeName(m.argType), m.name.str(), ArgTypeName(declared)));
}

}  // namespace

SendHook detail::g_sendHook = nullptr;
void* detail::g_sendHookUser = nullptr;

void SetSendHook(SendHook hook, void* user) {
    detail::g_sendHook = hook;
    detail::g_sendHookUser = user;
}

// The first declaration of a name stays in force: declaring it with float and then int logs an
// error and keeps float. Repeating the same type is accepted.
void DeclareMessage(Name name, const std::type_info* valueType) {
    auto [it, inserted] = DeclaredMessages().emplace(name.id(), DeclaredMessage{valueType});
    if (!inserted && !SameType(it->second.valueType, valueType)) {
        Log::Error(fmt::format("the message {} is declared with {} and with {}", name.str(),
                               ArgTypeName(it->second.valueType), ArgTypeName(valueType)));
        return;
    }
    // Classes registered before this declaration are checked against it now.
    for (const auto& [id, type] : TypesByName()) {
        // Own methods are enough here, since each base is visited as its own entry. A handler
        // without a parameter fits any message.
        const MethodInfo* m = type->FindOwnMethod(name);
        if (m && m->argType && !SameType(m->argType, valueType)) ReportMessageMismatch(*type, *m, valueType);
    }
}

// Returns true with a null type for a message declared without a value. For an undeclared name it
// returns false and leaves the output untouched.
bool FindDeclaredMessage(Name name, const std::type_info** valueType) {
    auto& messages = DeclaredMessages();
    auto it = messages.find(name.id());
    if (it == messages.end()) return false;
    *valueType = it->second.valueType;
    return true;
}

std::string MessageArg::TypeName(const std::type_info* type) { return ArgTypeName(type); }

// As matches the exact type and converts nothing, so an unsigned value matches none of the cases
// and prints as its type name.
std::string MessageArg::ToString() const {
    if (!type_) return "";
    if (auto* v = As<float>()) return fmt::format("{}", *v);
    if (auto* v = As<int>()) return fmt::format("{}", *v);
    if (auto* v = As<double>()) return fmt::format("{}", *v);
    if (auto* v = As<bool>()) return *v ? "true" : "false";
    if (auto* v = As<std::string>()) return *v;
    if (auto* v = As<const char*>()) return *v ? *v : "";
    if (auto* v = As<Name>()) return v->str();
    if (auto* v = As<Vector3>()) return fmt::format("({}, {}, {})", v->x, v->y, v->z);
    if (auto* v = As<GameObject*>()) return *v ? (*v)->name() : "null";
    return ArgTypeName(type_);
}

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, const std::type_info& cppType)
    : name_(std::move(name)), internedName_(name_), base_(base), cppType_(&cppType) {
    // The order is copied once, at construction, so the base must have its final order by then. A
    // class can still replace it through SetExecutionOrder.
    if (base_) executionOrder_ = base_->executionOrder_;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

// DefineType sets a factory only for a class that is default-constructible and not abstract; for
// others this logs and returns null.
std::unique_ptr<Component> TypeInfo::Create() const {
    if (!factory_) {
        Log::Error(fmt::format("{} can't be created: it is abstract", name_));
        return nullptr;
    }
    return factory_();
}

void TypeInfo::AddMethod(MethodInfo method) {
    method.owner = this;
    for (auto& m : ownMethods_) {
        if (m.name == method.name) {
            Log::Error(fmt::format("{}.{} is registered twice", name_, method.name.str()));
            m = std::move(method);
            return;
        }
    }
    // An override must take what the base method takes, or senders break silently.
    for (const TypeInfo* b = base_; b; b = b->base_) {
        // One side taking a value and the other none counts as a difference too. The method is
        // still added after the report.
        for (const auto& m : b->ownMethods_) {
            if (m.name == method.name && m.argType != method.argType &&
                !(m.argType && method.argType && *m.argType == *method.argType))
                Log::Error(fmt::format("{}.{} takes {} but {}.{} takes {}", name_, method.name.str(),
                                       ArgTypeName(method.argType), b->name_, m.name.str(), ArgTypeName(m.argType)));
        }
    }
    const std::type_info* declared = nullptr;
    if (method.argType && FindDeclaredMessage(method.name, &declared) && !SameType(declared, method.argType))
        ReportMessageMismatch(*this, method, declared);
    ownMethods_.push_back(std::move(method));
}

const MethodInfo* TypeInfo::FindOwnMethod(Name name) const {
    for (const auto& m : ownMethods_)
        if (m.name == name) return &m;
    return nullptr;
}

// The entry's bytes start as zeros and the copy is capped at the buffer size, so a shorter pointer
// leaves a zero tail.
void TypeInfo::AddStateName(Name name, const void* method, std::size_t size) {
    StateName entry{name, {}};
    std::memcpy(entry.method, method, std::min(size, sizeof(entry.method)));
    ownStates_.push_back(entry);
}

Name TypeInfo::FindStateName(const void* method, std::size_t size) const {
    if (size > sizeof(StateName::method)) return Name();
    // Member pointers of one single-inheritance chain keep their bytes across
    // the chain, and an override keeps its base's: the bytes name the member.
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (const auto& s : t->ownStates_)
            if (std::memcmp(s.method, method, size) == 0) return s.name;
        // Methods with a parameter and routines are left out: a state is a plain parameterless
        // void method.
        for (const auto& m : t->ownMethods_)
            if (!m.argType && !m.isRoutine && std::memcmp(m.target, method, size) == 0) return m.name;
    }
    return Name();
}

void TypeInfo::SetAnyMethod(MethodInfo method) {
    method.owner = this;
    ownAnyMethod_ = std::make_unique<MethodInfo>(std::move(method));
    resolved_ = false;
}

// FindMethod comes here when a name has no entry. Each name gets its own copy of the catch-all
// method, because the thunk reads the name from the MethodInfo it is given. The copies are held by
// unique_ptr, so pointers already returned survive growth of the vector.
const MethodInfo* TypeInfo::AnyMethodFor(Name name) const {
    if (!name.valid()) return nullptr;
    for (const auto& e : anyEntries_)
        if (e->name == name) return e.get();
    anyEntries_.push_back(std::make_unique<MethodInfo>(*anyMethod_));
    anyEntries_.back()->name = name;
    return anyEntries_.back().get();
}

void TypeInfo::AddField(FieldInfo field) {
    for (auto& f : ownFields_) {
        if (f.name == field.name) {
            Log::Error(fmt::format("field {}.{} is registered twice", name_, field.name.str()));
            // The later registration takes over the earlier one's position, so the field order is
            // unchanged.
            f = std::move(field);
            return;
        }
    }
    ownFields_.push_back(std::move(field));
}

void TypeInfo::Resolve() const {
    std::vector<const MethodInfo*> all;
    // Most-derived entries first, so a base entry of the same name is skipped.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->ownMethods_) {
            bool shadowed = false;
            for (const auto* e : all) shadowed |= e->name == m.name;
            if (!shadowed) all.push_back(&m);
        }
    // The capacity is a power of two, so the mask can replace a modulo, and at least twice the
    // entry count: 5 methods give 16 slots and a mask of 15. The empty slots are what end the
    // probe loop in FindMethod.
    uint32_t cap = 4;
    while (cap < all.size() * 2) cap *= 2;
    table_.assign(cap, nullptr);
    mask_ = cap - 1;
    for (const auto* m : all) {
        // A taken slot moves the entry to the next one, wrapping at the end. With 8 slots, ids 3
        // and 11 both start at slot 3, and the second lands in slot 4. FindMethod must probe the
        // same way.
        uint32_t i = m->name.id() & mask_;
        while (table_[i]) i = (i + 1) & mask_;
        table_[i] = m;
    }
    anyMethod_ = nullptr;
    // The nearest catch-all in the chain wins, so a class's own one hides its base's.
    for (const TypeInfo* t = this; t && !anyMethod_; t = t->base_) anyMethod_ = t->ownAnyMethod_.get();
    resolved_ = true;
}

const FieldInfo* TypeInfo::FindField(Name name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->ownFields_)
            if (f.name == name) return &f;
    return nullptr;
}

// For C derived from B derived from A, the fields come out as A's, B's, then C's. A name
// registered in both a base and a derived class appears twice, while FindField returns only the
// derived one.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base_) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->ownFields_) out.push_back(&f);
    return out;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    Name n = Name::Find(name);
    return n.valid() ? FindInterned(n) : nullptr;
}

const TypeInfo* TypeInfo::FindInterned(Name name) {
    auto& types = TypesByName();
    auto it = types.find(name.id());
    return it == types.end() ? nullptr : it->second;
}

// The map stores the pointer without owning it, so the type must outlive every lookup. On a name
// clash the first class stays registered.
void TypeInfo::Register(TypeInfo* type) {
    auto [it, inserted] = TypesByName().emplace(type->internedName().id(), type);
    if (!inserted) Log::Error(fmt::format("two component classes are named {}", type->name()));
}

namespace detail {

// Invoke calls this instead of the handler when the argument's type isn't exactly the parameter's.
void ReportBadArgument(const Component* self, const MethodInfo& method, const MessageArg& arg) {
    if (arg.empty())
        Log::Error(fmt::format("Failed to call function {} of class {}: it takes a value and none was given",
                               method.name.str(), self->GetType().name()));
    else
        Log::Error(fmt::format("Failed to call function {} of class {}: it takes {} and was given {}",
                               method.name.str(), self->GetType().name(), ArgTypeName(method.argType),
                               ArgTypeName(arg.type())));
}

// An invalid name is logged as the word "state", since a method need not have been registered
// under a name.
void ReportDeadDelegate(const std::string& owner, Name state) {
    Log::Warning(fmt::format("the {} of a destroyed {} was called: skipped",
                             state.valid() ? state.str() : std::string("state"), owner));
}

}  // namespace detail
}  // namespace engine
