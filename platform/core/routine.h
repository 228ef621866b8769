#pragma once
// Routines: C++20 coroutines owned by a behaviour, resumed by the engine after each frame's
// updates. They wait for the next frame, for game seconds, for real seconds or for a condition.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's standard library still keeps coroutines under experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <functional>
#include <string>
#include <utility>

namespace gs {

struct RoutineState;

struct WaitSpec {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// What a routine can co_await.
struct WaitAwaiter {
    WaitSpec spec;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() { return {{WaitSpec::Kind::NextFrame, 0, {}}}; }
// Game seconds: slowed by the time scale.
inline WaitAwaiter seconds(double s) { return {{WaitSpec::Kind::GameSeconds, s, {}}}; }
inline WaitAwaiter realSeconds(double s) { return {{WaitSpec::Kind::RealSeconds, s, {}}}; }
// Resumes on the first frame (from the next one on) on which `condition` holds. Build the wait
// as a named local when the condition captures owning state (`auto w = waitUntil(...); co_await
// w;`): gcc 12 may destroy such temporaries twice inside a co_await expression.
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {{WaitSpec::Kind::Until, 0, std::move(condition)}};
}
inline WaitAwaiter waitWhile(std::function<bool()> condition) {
    return {{WaitSpec::Kind::Until, 0, [c = std::move(condition)] { return !c(); }}};
}

}  // namespace gs
