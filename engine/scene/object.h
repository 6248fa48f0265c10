#pragma once
// Base of everything that lives in a scene, and the weak handle every stored
// reference goes through: once an object is destroyed its handles read none.
#include <cstdint>
#include <type_traits>

namespace engine {

// Shared between an object and its handles; outlives the object while handles exist.
struct LifeToken {
    uint32_t refs = 1;
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    // True from the end of the frame in which it was destroyed (the handle view).
    bool IsAlive() const { return life_->alive; }
    LifeToken* lifeToken() const { return life_; }

protected:
    friend class Scene;
    // Called by the scene when the object really goes away.
    void MarkDead() { life_->alive = false; }

private:
    LifeToken* life_;
    int instanceId_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }  // NOLINT: handles are made from pointers everywhere
    Ref(const Ref& o) : ptr_(o.ptr_), tok_(o.tok_) { Acquire(); }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), tok_(o.tok_) { o.ptr_ = nullptr; o.tok_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { Assign(o.get()); }
    ~Ref() { Release(); }

    Ref& operator=(const Ref& o) {
        if (this != &o) { Release(); ptr_ = o.ptr_; tok_ = o.tok_; Acquire(); }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) { Release(); ptr_ = o.ptr_; tok_ = o.tok_; o.ptr_ = nullptr; o.tok_ = nullptr; }
        return *this;
    }
    Ref& operator=(T* p) { Release(); Assign(p); return *this; }
    Ref& operator=(std::nullptr_t) { Release(); return *this; }

    T* get() const { return tok_ && tok_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT: reads like the reference it replaces

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void Assign(T* p) {
        ptr_ = p;
        tok_ = p ? static_cast<const Object*>(p)->lifeToken() : nullptr;
        Acquire();
    }
    void Acquire() { if (tok_) ++tok_->refs; }
    void Release() {
        if (tok_ && --tok_->refs == 0) delete tok_;
        ptr_ = nullptr;
        tok_ = nullptr;
    }

    T* ptr_ = nullptr;
    LifeToken* tok_ = nullptr;
};

// Reads a handle to a possibly-destroyed object as a pointer (none once destroyed).
template <class T>
T* Alive(T* p) { return p && p->IsAlive() ? p : nullptr; }

}  // namespace engine
