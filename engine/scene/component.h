#pragma once
// A component: the unit of behaviour attached to a scene object. The engine
// calls its steps at fixed points of the frame (see engine.h for the order).
#include <string>
#include <vector>

#include "engine/base/name.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class Scene;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// A started routine; stopping through a stale handle does nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }
    // The most-derived class entry, cached when the component joins an object.
    const TypeInfo& type() const { return *type_; }
    static void RegisterType(TypeBuilder<Component>& t);

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // The enabled flag; components without behaviour ignore it.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    void SendMessage(Name method, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void SendMessage(Name method, SendMessageOptions options) const { SendMessage(method, {}, options); }
    void BroadcastMessage(Name method, const MessageArg& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    // Typed sends (see Message in type_registry.h).
    template <class T>
    requires(!std::is_void_v<T>) void SendMessage(
        const Message<T>& message, const std::type_identity_t<T>& value,
        SendMessageOptions options = SendMessageOptions::RequireReceiver) const {
        SendMessage(message.name(), MessageArg(value), options);
    }
    void SendMessage(const Message<>& message, SendMessageOptions options = SendMessageOptions::RequireReceiver) const {
        SendMessage(message.name(), MessageArg(), options);
    }
    template <class T>
    requires(!std::is_void_v<T>) void BroadcastMessage(
        const Message<T>& message, const std::type_identity_t<T>& value,
        SendMessageOptions options = SendMessageOptions::RequireReceiver) const {
        BroadcastMessage(message.name(), MessageArg(value), options);
    }
    void BroadcastMessage(const Message<>& message,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const {
        BroadcastMessage(message.name(), MessageArg(), options);
    }

    // Delayed calls of this component's own named methods, in scaled game time.
    void Invoke(Name method, float delay);
    void InvokeRepeating(Name method, float delay, float repeatRate);
    void CancelInvoke();             // every pending call of this component, nothing else
    void CancelInvoke(Name method);  // only that name
    bool IsInvoking() const;
    bool IsInvoking(Name method) const;
    // The same through a message without a value.
    void Invoke(const Message<>& method, float delay) { Invoke(method.name(), delay); }
    void InvokeRepeating(const Message<>& method, float delay, float repeatRate) {
        InvokeRepeating(method.name(), delay, repeatRate);
    }
    void CancelInvoke(const Message<>& method) { CancelInvoke(method.name()); }
    bool IsInvoking(const Message<>& method) const { return IsInvoking(method.name()); }

    // Routines belong to the component that starts them and stop when its
    // object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls a named method of this component at once (clip events, tests).
    bool CallMethod(Name method, const MessageArg& arg = {});

    // Engine steps. Awake runs once, when the object is first active; Start once,
    // before the first Update; the others while active and enabled.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnGUI() {}

    // Life-cycle bookkeeping, read by the scene.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool enableCalled() const { return enableCalled_; }
    bool destroying() const { return destroying_; }
    uint32_t invokeEpoch() const { return invokeEpoch_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneBuilder;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroying_ = false;
    bool inStartQueue_ = false;
    uint32_t invokeEpoch_ = 0;
};

using Behaviour = Component;

}  // namespace engine

#include "engine/scene/game_object.h"
