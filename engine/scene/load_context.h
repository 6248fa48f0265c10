#pragma once
// State of one build from scene data: ids of the objects made so far, the
// references still to resolve, and where we are for the warnings.
#include <memory>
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

    // A template's build inside another build has its own ids but shares the
    // outer build's object budget.
    explicit LoadContext(std::string source, LoadContext* outer = nullptr);

    const std::string& source() const { return source_; }
    void SetWhere(std::string where) {
        where_ = std::move(where);
        whereObject_ = nullptr;
    }
    // The object's path is only spelled out when a warning needs it.
    void SetWhere(const GameObject* object) {
        where_.clear();
        whereObject_ = object;
    }
    void Warn(std::string_view text);
    int warnings() const { return warnings_; }

    // One build makes at most this many objects (a template that includes
    // itself must end somewhere); TakeObject is false, with one error logged,
    // once the budget is spent.
    static constexpr std::size_t kMaxObjects = 50000;
    bool TakeObject();
    // Templates inside templates, and objects inside objects, nest this deep at most.
    static constexpr int kMaxTemplateDepth = 16;
    static constexpr int kMaxObjectDepth = 512;
    // False, with a warning (one a build), when a template here would nest too deep.
    bool MayIncludeTemplate(const std::string& name);
    // Around the build of one object and its children: false, with a warning,
    // when it would nest deeper than kMaxObjectDepth (it is then not built).
    bool EnterObject();
    void LeaveObject() { --shared_->depth; }

    void Register(const std::string& id, Object* object);
    Object* Find(const std::string& id) const;

    // {"ref": "<id>"} (an id of this build) or {"external": n} (a clone's outside
    // references); the slot is written by ResolveAll.
    bool DeferReference(const nlohmann::json& value, void* slot, Resolver resolver);
    void DropPendingIn(const void* begin, const void* end);
    // References read into [begin, end) now go to the same places from `to` on.
    void MovePendingIn(const void* begin, const void* end, void* to);
    void ResolveAll();

    // Brackets the read of one field of one object: a later value of the same
    // field drops the references of the value it replaces (their slots may be
    // freed), and a value that fails to read leaves none behind.
    std::size_t BeginField(const void* object, const void* field);
    void EndField(std::size_t mark, bool read);

    std::vector<Object*> externals;

private:
    struct FieldKey {
        const void* object = nullptr;
        const void* field = nullptr;
        bool operator==(const FieldKey&) const = default;
    };
    struct Pending {
        void* slot;
        Resolver resolver;
        std::string id;
        int external;
        std::string where;
        const GameObject* whereObject;
        FieldKey field;
    };
    struct Shared {
        std::size_t left = kMaxObjects;
        bool reported = false;
        int depth = 0;
        bool objectsTooDeep = false;
        bool templatesTooDeep = false;
    };
    std::string Where() const;

    std::string source_;
    std::string where_;
    const GameObject* whereObject_ = nullptr;
    FieldKey field_;
    int warnings_ = 0;
    int templateDepth_ = 0;
    std::shared_ptr<Shared> shared_;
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
