// Routines: C++20 coroutines that a component runs over several frames.
//
//   Routine Blink() {
//       co_await WaitSeconds{0.5f};         // game time: frozen while the time scale is 0
//       co_await WaitRealSeconds{1.0f};     // real time
//       co_await NextFrame{};
//       co_await WaitUntil{[this] { return ready; }};
//       co_await OtherRoutine();            // runs the other routine to its end, owned by the same component
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait. Each wait resumes no earlier than the next frame. Routines are
// owned by the RoutineScheduler on behalf of their component and stop (their frame destroyed) when it dies.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

struct RoutineState;

class Routine {
public:
    struct promise_type {
        std::function<bool()> resumeWhen; // empty: resume at the next frame
        // The moment a timed wait ends (game or real time), so that a still screen can sleep until then; both
        // negative for waits that must look every frame.
        double wakeGameTime = -1.0;
        double wakeRealTime = -1.0;
        RoutineState* state = nullptr;
        bool done = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle(handle) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }
    // Hands the coroutine frame over to the caller (the scheduler).
    Handle Release() {
        Handle released = handle;
        handle = {};
        return released;
    }

    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle;
};

// Awaiting a routine from another runs it as a child of the same owner; the parent goes on when it ends.
struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.Valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this)};
}

// A started routine, as seen by whoever started it. Reads as not running once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state(std::move(state)) {}
    bool IsRunning() const;
    std::shared_ptr<RoutineState> Lock() const { return state.lock(); }

private:
    std::weak_ptr<RoutineState> state;
};

// The waits. Each stores its resume condition in the suspended routine's promise.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().resumeWhen = nullptr;
        h.promise().wakeGameTime = h.promise().wakeRealTime = -1.0;
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().resumeWhen = std::move(condition);
        h.promise().wakeGameTime = h.promise().wakeRealTime = -1.0;
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().resumeWhen = [c = std::move(condition)] { return !c(); };
        h.promise().wakeGameTime = h.promise().wakeRealTime = -1.0;
    }
    void await_resume() const noexcept {}
};

} // namespace engine
