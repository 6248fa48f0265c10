/*
 * Binds, calls, reads and writes the listeners that scene data attaches to widget events.
 * ReadPersistentCalls fills the calls from JSON, ResolvePersistent finds the component that
 * answers each one and stores it as the receiver, and InvokePersistent calls the method on that
 * receiver with the fixed argument or the event's value. The checked flag on a call records that
 * it has been looked up, so a missing target or method is reported on the first check only.
 */
#include "engine/ui/ui_event.h"

#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace detail {

ListenerId NextListenerId() {
    // One counter serves the events of every value type, so an id is not reused by another event.
    // The first id is 1, which leaves 0 for an entry without one.
    static ListenerId next = 0;
    return ++next;
}

namespace {

// A null component gives no method, so callers may pass a failed cast straight in.
const MethodInfo* FindMethod(Component* c, Name name) { return c ? c->GetType().FindMethod(name) : nullptr; }

// The fixed argument, converted to what the method takes where a number fits
// either way (scene data writes 1 for 1.0).
void CallWithFixed(Component* c, const MethodInfo& m, const PersistentCall& call) {
    const Name name(call.method);
    const std::type_info* want = m.argType;
    switch (call.argument) {
        case PersistentCall::Argument::Int:
            // A fixed 1 reaches a method taking a float as 1.0f; for other argument types it goes
            // as an int.
            if (want && *want == typeid(float)) c->CallMethod(name, static_cast<float>(call.intValue));
            else c->CallMethod(name, call.intValue);
            return;
        case PersistentCall::Argument::Float:
            // The cast drops the fraction: 2.7 reaches a method taking an int as 2.
            if (want && *want == typeid(int)) c->CallMethod(name, static_cast<int>(call.floatValue));
            else c->CallMethod(name, call.floatValue);
            return;
        case PersistentCall::Argument::String: c->CallMethod(name, call.stringValue); return;
        case PersistentCall::Argument::Bool: c->CallMethod(name, call.boolValue); return;
        // InvokePersistent handles this case before coming here, as there is no fixed value to
        // pass.
        case PersistentCall::Argument::Event: return;
    }
}

// Climbs to the root and puts each parent's name in front, giving for example
// "Canvas/Panel/Button".
std::string ObjectPath(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

std::string Describe(const Object* o) {
    if (auto* c = dynamic_cast<const Component*>(o))
        return fmt::format("{} on '{}'", c->GetType().name(), ObjectPath(c->gameObject()));
    if (auto* go = dynamic_cast<const GameObject*>(o)) return fmt::format("'{}'", ObjectPath(go));
    return "an object";
}

}  // namespace

bool ResolvePersistent(PersistentCall& call, const Component* owner, bool warn) {
    const std::string where = owner ? Describe(owner) + ": a" : "A";
    // Read before the flag is set, since it decides whether this check may warn. Later checks stay
    // silent even when the caller asks for warnings.
    const bool firstCheck = !call.checked;
    call.checked = true;
    // Cleared first, so a failed lookup does not leave an earlier receiver in place.
    call.receiver = nullptr;
    warn = warn && firstCheck;
    Object* target = call.target.get();
    if (!target) {
        if (warn) Log::WarningOnce(fmt::format("{} UI listener calling {} has no target", where, call.method));
        return false;
    }
    const Name name(call.method);
    // Null when the target is a game object; the loop below then picks the component.
    Component* receiver = dynamic_cast<Component*>(target);
    const MethodInfo* method = FindMethod(receiver, name);
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // The first component in the object's order that has the method wins; others with a method
        // of the same name are not called.
        for (const auto& c : go->components())
            if ((method = FindMethod(c.get(), name))) {
                receiver = c.get();
                break;
            }
    }
    if (!method) {
        if (warn)
            Log::WarningOnce(
                fmt::format("{} UI listener calls {}, which {} has not got", where, call.method, Describe(target)));
        return false;
    }
    call.receiver = receiver;
    return true;
}

void InvokePersistent(const PersistentCall& call, const MessageArg& eventValue) {
    Component* receiver = call.receiver.get();
    if (!receiver) {
        // Told once, when first checked; a target gone since then is quietly skipped.
        PersistentCall bound = call;
        if (!ResolvePersistent(bound, nullptr)) return;
        receiver = bound.receiver.get();
    }
    const Name name(call.method);
    // Looked up for its argument type, which decides below how the call is made.
    const MethodInfo* method = FindMethod(receiver, name);
    if (!method) return;
    Guarded(receiver, Where{"UI listener", name}, [&] {
        // A fixed argument takes precedence over the event's value. Without one, a method that
        // takes nothing is called bare, so a slider's float event can drive a method with no
        // parameter.
        if (call.argument != PersistentCall::Argument::Event) CallWithFixed(receiver, *method, call);
        else if (!method->argType) receiver->CallMethod(name);
        else receiver->CallMethod(name, eventValue);
    });
}

}  // namespace detail

bool ReadPersistentCalls(const Json& j, std::vector<PersistentCall>& out, LoadContext& ctx) {
    if (!j.is_array()) return false;
    // Sized once: the pending references point into this buffer, and moving keeps it.
    std::vector<PersistentCall> calls(j.size());
    // The references read so far are still waiting to be filled in inside this buffer, which is
    // freed on return. They must be dropped first, or the load would later write into freed
    // memory.
    auto fail = [&] {
        ctx.DropPendingIn(calls.data(), calls.data() + calls.size());
        return false;
    };
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        PersistentCall& c = calls[i];
        // The method name is required; a missing target is accepted here and shows up when the
        // call is resolved.
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string()) return fail();
        c.method = e["method"].get<std::string>();
        if (e.contains("target") && !FieldCodec<Ref<Object>>::Read(e["target"], c.target, ctx)) return fail();
        // The first key found in the order int, float, string, bool is used and the rest are
        // ignored. With none of them the argument stays Event, and the method gets the event's
        // value.
        if (e.contains("int")) {
            if (!FieldCodec<int>::Read(e["int"], c.intValue, ctx)) return fail();
            c.argument = PersistentCall::Argument::Int;
        } else if (e.contains("float")) {
            if (!FieldCodec<float>::Read(e["float"], c.floatValue, ctx)) return fail();
            c.argument = PersistentCall::Argument::Float;
        } else if (e.contains("string")) {
            if (!FieldCodec<std::string>::Read(e["string"], c.stringValue, ctx)) return fail();
            c.argument = PersistentCall::Argument::String;
        } else if (e.contains("bool")) {
            if (!FieldCodec<bool>::Read(e["bool"], c.boolValue, ctx)) return fail();
            c.argument = PersistentCall::Argument::Bool;
        }
    }
    // Reached only when each entry was read, so a bad entry leaves the caller's list as it was.
    out = std::move(calls);
    return true;
}

void WritePersistentCalls(Json& out, const std::vector<PersistentCall>& calls, SaveContext& ctx) {
    out = Json::array();
    for (const PersistentCall& c : calls) {
        Json e;
        e["method"] = c.method;
        FieldCodec<Ref<Object>>::Write(e["target"], c.target, ctx);
        switch (c.argument) {
            case PersistentCall::Argument::Int: e["int"] = c.intValue; break;
            case PersistentCall::Argument::Float: e["float"] = c.floatValue; break;
            case PersistentCall::Argument::String: e["string"] = c.stringValue; break;
            case PersistentCall::Argument::Bool: e["bool"] = c.boolValue; break;
            // Writes no argument key, which is how the reader recognises a call that takes the
            // event's value.
            case PersistentCall::Argument::Event: break;
        }
        out.push_back(std::move(e));
    }
}

}  // namespace engine
