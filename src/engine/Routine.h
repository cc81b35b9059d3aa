#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace qm {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
};

// A timed routine: a C++20 coroutine whose first step runs at once, when it is called.
// Hand it to Component::StartCoroutine so the engine resumes it after each wait.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Done() const { return !handle || handle.done(); }
    void Resume() {
        handle.promise().wait = {};
        handle.resume();
    }
    const WaitRequest& Wait() const { return handle.promise().wait; }
    std::exception_ptr Error() const { return handle ? handle.promise().error : nullptr; }

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = request; }
    void await_resume() const noexcept {}
};

struct Wait {
    // Ends at the first frame at which that much game time has passed.
    static WaitAwaiter seconds(double s) { return {{WaitKind::Seconds, s}}; }
    static WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0}}; }
    // Ends after the frame has been drawn.
    static WaitAwaiter endOfFrame() { return {{WaitKind::EndOfFrame, 0}}; }
};

}  // namespace qm
