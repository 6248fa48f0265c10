#include "engine/scene/game_object.h"

#include "engine/base/log.h"
#include "engine/scene/guard.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Messages may send messages; a cycle must end in a log line, not a stack overflow.
constexpr int kMaxMessageDepth = 64;
int g_messageDepth = 0;
bool g_sendOfBroadcast = false;  // the next send is one target of a broadcast

struct DepthGuard {
    DepthGuard() { ++g_messageDepth; }
    ~DepthGuard() { --g_messageDepth; }
};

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
    if (g_sendOfBroadcast) [[unlikely]] g_sendOfBroadcast = false;
    else detail::NotifySend(SendRecord::Kind::Send, method, this, arg);
    if (g_messageDepth >= kMaxMessageDepth) [[unlikely]] {
        ReportTooDeep(method, name_);
        return false;
    }
    int received = 0;
    if (activeInHierarchy_) [[likely]] {
        MessageCacheSlot& cached = messageCache_[method.id() & 3];
        if (cached.nameId != method.id() || cached.version != componentsVersion_) [[unlikely]]
            RefillReceivers(cached, method);
        if (cached.count >= 0) [[likely]] {
            // Read out first: a handler may send messages that refill the cache.
            const int n = cached.count;
            Component* const r0 = cached.receivers[0];
            Component* const r1 = cached.receivers[1];
            Component* const r2 = cached.receivers[2];
            const MethodInfo* const m0 = cached.methods[0];
            const MethodInfo* const m1 = cached.methods[1];
            const MethodInfo* const m2 = cached.methods[2];
            static_assert(MessageCacheSlot::kCapacity == 3);
            ++g_messageDepth;
            // Nothing comes before the first receiver to switch it off.
            if (n == 1) [[likely]] {
                Deliver(r0, *m0, arg, ReceiverWatch());
            } else if (n > 1) {
                const ReceiverWatch w1(r1), w2 = n > 2 ? ReceiverWatch(r2) : ReceiverWatch();
                Deliver(r0, *m0, arg, ReceiverWatch());
                Deliver(r1, *m1, arg, w1);
                if (n > 2) Deliver(r2, *m2, arg, w2);
            }
            --g_messageDepth;
            received = n;
        } else {
            received = SendToEveryComponent(method, arg);
        }
    }
    if (received == 0 && options == SendMessageOptions::RequireReceiver) [[unlikely]]
        ReportNoReceiver(method);
    return received > 0;
}

int GameObject::SendToEveryComponent(Name method, const MessageArg& arg) {
    DepthGuard guard;
    int received = 0;
    std::vector<ReceiverWatch> watches;
    watches.reserve(components_.size());
    for (const auto& c : components_) watches.emplace_back(c.get());
    const ReceiverWatch self(this);
    // Index loop: a handler may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const MethodInfo* m = c->type_->FindMethod(method);
        if (!m) continue;
        ++received;
        Deliver(c, *m, arg, i < watches.size() ? watches[i] : self);
    }
    return received;
}

void GameObject::RefillReceivers(MessageCacheSlot& slot, Name method) {
    slot.nameId = method.id();
    slot.version = componentsVersion_;
    slot.count = 0;
    for (const auto& c : components_) {
        const MethodInfo* m = c->type_->FindMethod(method);
        if (!m) continue;
        if (slot.count == MessageCacheSlot::kCapacity) {
            slot.count = -1;
            break;
        }
        slot.receivers[slot.count] = c.get();
        slot.methods[slot.count] = m;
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
