#pragma once
// Base of everything that lives in a scene, and the weak handle every stored
// reference goes through: once an object is destroyed its handles read none.
#include <cstdint>
#include <exception>
#include <type_traits>

namespace engine {

// Thrown by a checked dereference of a handle whose object is gone (or that
// was never set). Out of a game callback it is one logged error, and the
// frame goes on.
class DeadReference : public std::exception {
public:
    explicit DeadReference(bool empty) : empty_(empty) {}
    const char* what() const noexcept override { return empty_ ? "empty reference" : "dead reference"; }

private:
    bool empty_;
};

namespace detail {
[[noreturn, gnu::cold]] void ThrowDeadReference(bool empty);
}  // namespace detail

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
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), tok_(o.tok_) {
        o.ptr_ = nullptr;
        o.tok_ = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Assign(o.get());
    }
    ~Ref() { Release(); }

    Ref& operator=(const Ref& o) {
        if (this != &o) {
            Release();
            ptr_ = o.ptr_;
            tok_ = o.tok_;
            Acquire();
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Release();
            ptr_ = o.ptr_;
            tok_ = o.tok_;
            o.ptr_ = nullptr;
            o.tok_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* p) {
        Release();
        Assign(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Release();
        return *this;
    }

    // Not checked: none once the object is destroyed. TryGet is the same, by
    // the name game code uses.
    T* get() const { return tok_ && tok_->alive ? ptr_ : nullptr; }
    T* TryGet() const { return get(); }
    // Checked: throws DeadReference instead of handing out none.
    T* Get() const {
        if (T* p = get()) [[likely]]
            return p;
        detail::ThrowDeadReference(tok_ == nullptr);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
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
    void Acquire() {
        if (tok_) ++tok_->refs;
    }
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
T* Alive(T* p) {
    return p && p->IsAlive() ? p : nullptr;
}

}  // namespace engine
