#pragma once
// State of one build from scene data: ids of the objects made so far, the
// references still to resolve, and where we are for the warnings.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/game_object.h"

namespace engine {

template <class T>
T* CastReference(Object* target) {
    if (!target) return nullptr;
    if (auto* t = dynamic_cast<T*>(target)) return t;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject();
    } else if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* go = dynamic_cast<GameObject*>(target)) return go->GetComponent<T>();
        if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject()->GetComponent<T>();
    }
    return nullptr;
}

class LoadContext {
public:
    using Resolver = bool (*)(void* slot, Object* target);

    explicit LoadContext(std::string source) : source_(std::move(source)) {}

    const std::string& source() const { return source_; }
    void SetWhere(std::string where) { where_ = std::move(where); }
    void Warn(std::string_view text);
    int warnings() const { return warnings_; }

    void Register(const std::string& id, Object* object);
    Object* Find(const std::string& id) const;

    // {"ref": "<id>"} (an id of this build) or {"external": n} (a clone's outside
    // references); the slot is written by ResolveAll.
    bool DeferReference(const nlohmann::json& value, void* slot, Resolver resolver);
    void DropPendingIn(const void* begin, const void* end);
    void ResolveAll();

    std::vector<Object*> externals;

private:
    struct Pending {
        void* slot;
        Resolver resolver;
        std::string id;
        int external;
        std::string where;
    };
    std::string source_;
    std::string where_;
    int warnings_ = 0;
    std::unordered_map<std::string, Object*> ids_;
    std::vector<Pending> pending_;
};

class SaveContext {
public:
    // Objects inside what is being written get ids; others are kept as externals.
    void Assign(const Object* object, std::string id) { ids_[object] = std::move(id); }
    nlohmann::json Reference(const Object* object);
    std::vector<Object*> externals;

private:
    std::unordered_map<const Object*, std::string> ids_;
};

}  // namespace engine
