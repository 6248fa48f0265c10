#include "engine/scene/game_object.h"

#include <memory>
#include <new>

#include "engine/base/log.h"
#include "engine/scene/guard.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Messages may send messages; a cycle must end in a log line, not a stack overflow.
constexpr int kMaxMessageDepth = 64;
int g_messageDepth = 0;
bool g_sendOfBroadcast = false;  // the next send is one target of a broadcast

[[gnu::noinline, gnu::cold]] void ReportTooDeep(Name method, const std::string& object) {
    Log::Error(fmt::format("SendMessage {} to {} is nested {} deep: dropped", method.str(), object, kMaxMessageDepth));
}

[[gnu::noinline, gnu::cold]] void ReportNoReceiver(Name method) {
    Log::Error(fmt::format("SendMessage {} has no receiver!", method.str()));
}

// One receiver of a send: skipped once switched off by an earlier one, guarded.
void Deliver(Component* c, const MethodInfo& m, const MessageArg& arg, const ReceiverWatch& watch) {
    if (watch.SwitchedOff()) return;
    Guarded(c, Where{"SendMessage", m.name}, [&] { m.thunk(c, arg, m); });
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->type_ = &t->GetType();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::ParentOf(const GameObject* go) {
    Transform* p = go->transform_->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::SetLayer(int layer) {
    KV_FAIL_IF(layer < 0 || layer > 31, , "layer {} of {} is outside 0..31", layer, name_);
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_) scene_->RefreshActive(this);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->GetType().IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = TypeInfo::Find(typeName);
    return type ? GetComponent(*type) : nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    auto c = type.Create();
    return c ? AddComponent(std::move(c)) : nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    KV_FAIL_IF(!component, nullptr, "no component to add to {}", name_);
    KV_FAIL_IF(dynamic_cast<Transform*>(component.get()), nullptr, "{} already has a transform", name_);
    Component* c = component.get();
    c->gameObject_ = this;
    c->type_ = &c->GetType();
    components_.push_back(std::move(component));
    ++componentsVersion_;
    if (scene_) scene_->ComponentAdded(c);
    return c;
}

bool GameObject::SendMessage(Name method, const MessageArg& arg, SendMessageOptions options) {
    if (detail::g_sendHook) [[unlikely]] {
        if (g_sendOfBroadcast) g_sendOfBroadcast = false;
        else detail::NotifySend(SendRecord::Kind::Send, method, this, arg);
    }
    if (g_messageDepth >= kMaxMessageDepth) [[unlikely]] {
        ReportTooDeep(method, name_);
        return false;
    }
    uint32_t received = 0;
    if (activeInHierarchy_) [[likely]] {
        MessageCacheSlot& cached = CachedReceivers(method);
        // Read out first: a handler may send messages that refill the slot. The
        // list is read by index, as those sends may grow it; they never shrink it.
        const uint32_t begin = cached.begin;
        received = cached.count;
        ++g_messageDepth;
        ++dispatching_;
        // Nothing comes before the first receiver to switch it off.
        if (received == 1) [[likely]] {
            const MessageReceiver r = messageReceivers_[begin];
            Deliver(r.component, *r.method, arg, ReceiverWatch());
        } else if (received > 1) {
            DeliverToEach(begin, received, arg);
        }
        --dispatching_;
        --g_messageDepth;
    }
    if (received == 0 && options == SendMessageOptions::RequireReceiver) [[unlikely]]
        ReportNoReceiver(method);
    return received > 0;
}

void GameObject::DeliverToEach(uint32_t begin, uint32_t count, const MessageArg& arg) {
    // Components are freed only at the end of the frame, so every receiver
    // outlives the send; what an earlier receiver can change is the object's
    // active state and a component's enabled flag. Both are noted before the
    // first call, so a receiver switched off by an earlier one is left out
    // (the rule of ReceiverWatch, without a handle per receiver).
    constexpr uint32_t kOnStack = 32;
    bool onStack[kOnStack];
    std::unique_ptr<bool[]> onHeap;
    bool* wasEnabled = onStack;
    if (count > kOnStack) {
        onHeap = std::make_unique<bool[]>(count);
        wasEnabled = onHeap.get();
    }
    const bool wasActive = activeInHierarchy_;
    for (uint32_t k = 0; k < count; ++k) wasEnabled[k] = messageReceivers_[begin + k].component->enabled();
    for (uint32_t k = 0; k < count; ++k) {
        const MessageReceiver r = messageReceivers_[begin + k];  // the list may grow during the call
        if (k > 0 && ((wasActive && !activeInHierarchy_) || (wasEnabled[k] && !r.component->enabled()))) continue;
        Deliver(r.component, *r.method, arg, ReceiverWatch());  // guarded: nothing is thrown past it
    }
}

GameObject::MessageCacheSlot& GameObject::CachedReceivers(Name method) {
    // Two ways per set: an object that hears a dozen names keeps them all even
    // when two of them fall in one set, instead of rebuilding on every send.
    // The set's first way holds the name used last.
    const uint32_t id = method.id();
    MessageCacheSlot* set = &messageCache_[(id & (kMessageCacheSlots / 2 - 1)) * 2];
    if (set[0].nameId == id && set[0].version == componentsVersion_) [[likely]]
        return set[0];
    if (set[1].nameId == id && set[1].version == componentsVersion_) {
        std::swap(set[0], set[1]);
        return set[0];
    }
    set[1] = set[0];
    RefillReceivers(set[0], method);
    return set[0];
}

void GameObject::RefillReceivers(MessageCacheSlot& slot, Name method) {
    // Start the list afresh when the components changed or it has grown long
    // from many names, unless a send to this object is reading it.
    constexpr std::size_t kMaxReceivers = 256;
    if (dispatching_ == 0 && (receiversVersion_ != componentsVersion_ || messageReceivers_.size() > kMaxReceivers)) {
        messageReceivers_.clear();
        for (auto& s : messageCache_) s.version = 0;
        receiversVersion_ = componentsVersion_;
    }
    slot.nameId = method.id();
    slot.version = componentsVersion_;
    slot.begin = static_cast<uint32_t>(messageReceivers_.size());
    slot.count = 0;
    for (const auto& c : components_) {
        const MethodInfo* m = c->type_->FindMethod(method);
        if (!m) continue;
        messageReceivers_.push_back({c.get(), m});
        ++slot.count;
    }
}

void GameObject::BroadcastMessage(Name method, const MessageArg& arg, SendMessageOptions options) {
    std::vector<Ref<GameObject>> targets;
    std::vector<Transform*> stack{transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t->gameObject()->activeInHierarchy()) continue;
        targets.emplace_back(t->gameObject());
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    detail::NotifySend(SendRecord::Kind::Broadcast, method, this, arg);
    bool any = false;
    for (auto& target : targets) {
        if (!target) continue;
        g_sendOfBroadcast = detail::g_sendHook != nullptr;  // the hook saw the broadcast once
        any |= target->SendMessage(method, arg, SendMessageOptions::DontRequireReceiver);
    }
    if (!any && options == SendMessageOptions::RequireReceiver)
        Log::Error(fmt::format("BroadcastMessage {} has no receiver!", method.str()));
}

void GameObject::VisitComponentsInChildren(bool includeInactive, const void* ctx,
                                           bool (*visit)(Component*, const void*)) const {
    std::vector<const Transform*> stack{transform_};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (const auto& c : go->components_)
            if (!visit(c.get(), ctx)) return;
        const auto& ch = t->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return CurrentScene().Find(nameOrPath); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return CurrentScene().FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return CurrentScene().FindGameObjectsWithTag(tag);
}

}  // namespace engine
