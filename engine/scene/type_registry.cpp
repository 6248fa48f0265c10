#include "engine/scene/type_registry.h"

#include <cstdlib>
#include <cxxabi.h>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/scene/component.h"

namespace engine {
namespace {

std::unordered_map<uint32_t, TypeInfo*>& TypesByName() {
    static std::unordered_map<uint32_t, TypeInfo*> types;
    return types;
}

// Readable type names for the log ("float", "korvane::DamageParams").
std::string ArgTypeName(const std::type_info* t) {
    if (!t) return "nothing";
    int status = 0;
    char* readable = abi::__cxa_demangle(t->name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : t->name();
    std::free(readable);
    return out;
}

}  // namespace

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, const std::type_info& cppType)
    : name_(std::move(name)), internedName_(name_), base_(base), cppType_(&cppType) {
    if (base_) executionOrder_ = base_->executionOrder_;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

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
        for (const auto& m : b->ownMethods_) {
            if (m.name == method.name && m.argType != method.argType &&
                !(m.argType && method.argType && *m.argType == *method.argType))
                Log::Error(fmt::format("{}.{} takes {} but {}.{} takes {}", name_, method.name.str(),
                                       ArgTypeName(method.argType), b->name_, m.name.str(),
                                       ArgTypeName(m.argType)));
        }
    }
    ownMethods_.push_back(std::move(method));
}

void TypeInfo::AddField(FieldInfo field) {
    for (auto& f : ownFields_) {
        if (f.name == field.name) {
            Log::Error(fmt::format("field {}.{} is registered twice", name_, field.name.str()));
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
    uint32_t cap = 4;
    while (cap < all.size() * 2) cap *= 2;
    table_.assign(cap, nullptr);
    mask_ = cap - 1;
    for (const auto* m : all) {
        uint32_t i = m->name.id() & mask_;
        while (table_[i]) i = (i + 1) & mask_;
        table_[i] = m;
    }
    resolved_ = true;
}

const FieldInfo* TypeInfo::FindField(Name name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->ownFields_)
            if (f.name == name) return &f;
    return nullptr;
}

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

void TypeInfo::Register(TypeInfo* type) {
    auto [it, inserted] = TypesByName().emplace(type->internedName().id(), type);
    if (!inserted) Log::Error(fmt::format("two component classes are named {}", type->name()));
}

namespace detail {

void ReportBadArgument(const Component* self, const MethodInfo& method, const MessageArg& arg) {
    if (arg.empty())
        Log::Error(fmt::format("Failed to call function {} of class {}: it takes a value and none was given",
                               method.name.str(), self->GetType().name()));
    else
        Log::Error(fmt::format("Failed to call function {} of class {}: it takes {} and was given {}",
                               method.name.str(), self->GetType().name(), ArgTypeName(method.argType),
                               ArgTypeName(arg.type())));
}

}  // namespace detail
}  // namespace engine
