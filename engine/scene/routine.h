#pragma once
// Routines: C++20 coroutines that wait on scaled game time or one frame.
// A routine is owned by the component that started it; it stops when that
// component's object is deactivated or destroyed. A routine that is a method
// of another component also ends, with a warning, when that one is destroyed;
// one that throws is ended too (the error is logged).
//
//   engine::Routine Ubot::GetConfused() {
//       co_await engine::WaitForSeconds(0.5f);
//       ...
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/scene/object.h"

namespace engine {

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
// Resumes on the next frame.
struct NextFrame {};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        uint64_t id = 0;  // set when started
        // The object a member routine runs on; it must outlive every resumption.
        Ref<Object> self;
        const std::string* selfType = nullptr;
        bool hasSelf = false;
        std::exception_ptr exception;  // what escaped the body; the scheduler reports it

        promise_type() = default;
        // A member coroutine hands its object first.
        template <class Self, class... Args>
        requires std::is_base_of_v<Object, std::remove_cvref_t<Self>>
        explicit promise_type(Self& object, Args&...)
            : self(const_cast<std::remove_cvref_t<Self>*>(&object)), hasSelf(true) {
            if constexpr (requires { object.GetType().name(); }) selfType = &object.GetType().name();
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        struct TimedAwaiter {
            double delay;
            bool nextFrame;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle h) const;
            void await_resume() const noexcept {}
        };
        TimedAwaiter await_transform(WaitForSeconds w) { return {w.seconds, false}; }
        TimedAwaiter await_transform(NextFrame) { return {0.0, true}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    // Hands the coroutine to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

}  // namespace engine
