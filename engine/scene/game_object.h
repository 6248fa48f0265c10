#pragma once
// A scene object: name, tag, layer, active flag, its transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class Transform;
class Scene;

class GameObject final : public Object {
public:
    // Objects are made by a scene (Scene::CreateGameObject) or by instantiation.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31; others are logged and ignored

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // The first activation of a never-active object runs its creation steps inside this call.
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // Destroy was called; it takes effect at the end of the frame.
    bool destroying() const { return destroying_; }

    // Components in the order they were added; the transform is first.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then children depth-first in stored order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then the parents up to the root.
    template <class T>
    T* GetComponentInParent() const;

    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponent(std::unique_ptr<Component> component);

    // Synchronous delivery to every component of this object that has a method of that name.
    // Returns whether any component received it.
    bool SendMessage(Name method, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    bool SendMessage(Name method, SendMessageOptions options) { return SendMessage(method, {}, options); }
    // To this object and every active descendant.
    void BroadcastMessage(Name method, const MessageArg& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // Through a typed message: the value is converted to the message's type
    // here, and a value that does not convert does not compile.
    template <class T>
    requires(!std::is_void_v<T>) bool SendMessage(const Message<T>& message, const std::type_identity_t<T>& value,
                                                  SendMessageOptions options = SendMessageOptions::RequireReceiver) {
        return SendMessage(message.name(), MessageArg(value), options);
    }
    bool SendMessage(const Message<>& message, SendMessageOptions options = SendMessageOptions::RequireReceiver) {
        return SendMessage(message.name(), MessageArg(), options);
    }
    template <class T>
    requires(!std::is_void_v<T>) void BroadcastMessage(
        const Message<T>& message, const std::type_identity_t<T>& value,
        SendMessageOptions options = SendMessageOptions::RequireReceiver) {
        BroadcastMessage(message.name(), MessageArg(value), options);
    }
    void BroadcastMessage(const Message<>& message, SendMessageOptions options = SendMessageOptions::RequireReceiver) {
        BroadcastMessage(message.name(), MessageArg(), options);
    }

    // Scene-wide searches in the current scene.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;

    void VisitComponentsInChildren(bool includeInactive, const void* ctx, bool (*visit)(Component*, const void*)) const;
    template <class T>
    static bool CollectInto(Component* c, const void* out);
    static GameObject* ParentOf(const GameObject* go);

    // The receivers of recent message names: a send is then a compare and the
    // handler calls. Slots point into one list per object, refilled on a miss;
    // any change of the component list invalidates them.
    struct MessageCacheSlot {
        uint32_t nameId = 0;
        uint32_t version = 0;  // componentsVersion_ when filled
        uint32_t begin = 0;
        uint32_t count = 0;
    };
    struct MessageReceiver {
        Component* component;
        const MethodInfo* method;
    };
    static constexpr uint32_t kMessageCacheSlots = 16;
    MessageCacheSlot& CachedReceivers(Name method);
    void RefillReceivers(MessageCacheSlot& slot, Name method);
    void DeliverToEach(uint32_t begin, uint32_t count, const MessageArg& arg);

    MessageCacheSlot messageCache_[kMessageCacheSlots];
    std::vector<MessageReceiver> messageReceivers_;
    uint32_t receiversVersion_ = 0;  // componentsVersion_ the list was started at
    int dispatching_ = 0;            // sends to this object under way: the list only grows
    uint32_t componentsVersion_ = 1;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    std::size_t sceneIndex_ = 0;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// --- templates -----------------------------------------------------------------

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
bool GameObject::CollectInto(Component* c, const void* out) {
    if (auto* t = dynamic_cast<T*>(c)) static_cast<std::vector<T*>*>(const_cast<void*>(out))->push_back(t);
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponentsInChildren(includeInactive, &found, [](Component* c, const void* ctx) {
        auto* t = dynamic_cast<T*>(c);
        if (!t) return true;
        *static_cast<T**>(const_cast<void*>(ctx)) = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitComponentsInChildren(includeInactive, &out, &CollectInto<T>);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = ParentOf(g))
        if (auto* c = g->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine

#include "engine/scene/transform.h"
