#pragma once
// Widget events (a button's click, a slider's new value...). Listeners come
// two ways: bound in scene data to a named method of a target, or added by
// code at run time. Scene-bound ones run first, in the order written.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/guard.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"

namespace engine {

class LoadContext;
class SaveContext;

// A listener from scene data. The target is a component, or an object whose
// first component with that method answers. Without a fixed argument the
// method gets the event's value (a slider's float, a dropdown's index...).
struct PersistentCall {
    enum class Argument { Event, Int, Float, String, Bool };
    Ref<Object> target;
    std::string method;
    Argument argument = Argument::Event;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    bool boolValue = false;
    // The component that answers, found when the scene loads (or at the first
    // call for listeners made later); looked up again once it is gone.
    Ref<Component> receiver;
    bool checked = false;
};

using ListenerId = uint64_t;

namespace detail {
// False when nothing answers the call; the first check of a call warns,
// naming the widget (when given), the target and the method.
bool ResolvePersistent(PersistentCall& call, const Component* owner, bool warn = true);
void InvokePersistent(const PersistentCall& call, const MessageArg& eventValue);
ListenerId NextListenerId();
}  // namespace detail

// The scene-bound half of an event, the same for every value type.
class UiEventBase {
public:
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    std::vector<PersistentCall>& persistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    // Binds each scene-bound listener not yet checked to the component that
    // answers it; `owner` (the widget) names the warnings.
    void ResolveListeners(const Component* owner) {
        for (PersistentCall& call : persistent_)
            if (!call.checked) detail::ResolvePersistent(call, owner);
    }

protected:
    std::vector<PersistentCall> persistent_;
};

template <class... Args>
class UiEvent : public UiEventBase {
    static_assert(sizeof...(Args) <= 1, "an event carries at most one value");

public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener fn) { return Add(std::move(fn), nullptr); }
    // Dropped without a call once `owner` is destroyed.
    ListenerId AddListener(const Object* owner, Listener fn) { return Add(std::move(fn), owner); }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    // Run-time listeners only; scene-bound ones stay.
    void RemoveAllListeners() { listeners_.clear(); }

    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        // Listeners may add or remove listeners, or destroy their owners, while this runs.
        const auto persistent = persistent_;
        // Receivers as the dispatch begins: targets, then owners by listener id.
        std::vector<ReceiverWatch> watches;
        std::vector<ListenerId> watchedIds;
        for (const PersistentCall& call : persistent) watches.emplace_back(call.target.get());
        for (const Entry& e : listeners_) {
            watches.emplace_back(e.owner.get());
            watchedIds.push_back(e.id);
        }
        for (std::size_t i = 0; i < persistent.size(); ++i)
            if (!watches[i].SwitchedOff()) detail::InvokePersistent(persistent[i], MessageArg(args...));
        std::erase_if(listeners_, [](const Entry& e) { return e.owned && !e.owner; });
        const auto listeners = listeners_;
        for (const Entry& e : listeners) {
            if (e.owned && !e.owner) continue;
            if (!Contains(e.id)) continue;
            auto at = std::find(watchedIds.begin(), watchedIds.end(), e.id);
            if (at != watchedIds.end() && watches[persistent.size() + (at - watchedIds.begin())].SwitchedOff())
                continue;
            Guarded(e.owner.get(), Where{"UI listener"}, [&] { e.fn(args...); });
        }
    }

private:
    struct Entry {
        ListenerId id = 0;
        Listener fn;
        Ref<Object> owner;
        bool owned = false;
    };

    ListenerId Add(Listener fn, const Object* owner) {
        Entry e;
        e.id = detail::NextListenerId();
        e.fn = std::move(fn);
        e.owned = owner != nullptr;
        e.owner = const_cast<Object*>(owner);
        listeners_.push_back(std::move(e));
        return listeners_.back().id;
    }
    bool Contains(ListenerId id) const {
        for (const Entry& e : listeners_)
            if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> listeners_;
};

// Scene data: a list of {"target": {"ref": "<id>"}, "method": "Name"} with at
// most one fixed argument: "int", "float", "string" or "bool".
bool ReadPersistentCalls(const nlohmann::json& j, std::vector<PersistentCall>& out, LoadContext& ctx);
void WritePersistentCalls(nlohmann::json& out, const std::vector<PersistentCall>& calls, SaveContext& ctx);

template <class T, class>
struct FieldCodec;

template <class... Args>
struct FieldCodec<UiEvent<Args...>, void> {
    static bool Read(const nlohmann::json& j, UiEvent<Args...>& v, LoadContext& ctx) {
        return ReadPersistentCalls(j, v.persistentCalls(), ctx);
    }
    static void Write(nlohmann::json& out, const UiEvent<Args...>& v, SaveContext& ctx) {
        WritePersistentCalls(out, v.persistentCalls(), ctx);
    }
    static std::string TypeName() { return "event"; }
};

}  // namespace engine
