#pragma once
// Routines: behaviour methods written as C++20 coroutines.
//
//   Routine CRGameOver() {
//       co_await WaitForSeconds(2);
//       ...
//   }
//   StartCoroutine(CRGameOver(), "CRGameOver");
//
// A routine is owned by the behaviour that started it and is resumed once per
// frame by the scheduler. Write routines as member functions, never as lambdas
// that capture locals by reference: the frame outlives the caller.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/routine/RoutineFrameAllocator.h"

namespace zorvik {

class RoutineScheduler;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind : std::uint8_t { NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until, While, Child, Other };
    Kind kind = Kind::NextFrame;
    double until = 0;                    // for the seconds kinds: the clock value to reach
    std::uint64_t readyFrame = 0;        // never resumes before this frame
    std::function<bool()> predicate;     // Until / While
    std::uint32_t otherId = 0;           // Other: a routine started on its own
};

// Handle to a started routine, for StopCoroutine and for waiting on it.
struct Coroutine {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;   // a nested routine being awaited
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        static void* operator new(std::size_t size) { return RoutineFrameAllocator::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { RoutineFrameAllocator::Free(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it nested: the caller continues when it has finished.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Destroys a routine frame and every nested frame it is waiting on.
void DestroyRoutineChain(Routine::Handle h);

// ---- Waits ----------------------------------------------------------------

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits the given seconds of game time (scaled). Zero still waits for the next frame.
detail::WaitAwaiter WaitForSeconds(double seconds);
// Waits the given seconds of real time, unaffected by the time scale.
detail::WaitAwaiter WaitForSecondsRealtime(double seconds);
// Waits until the next frame.
detail::WaitAwaiter NextFrame();
// Waits until the end of the current frame, after rendering.
detail::WaitAwaiter WaitForEndOfFrame();
// Waits until the predicate is true (checked once per frame, from the next frame on).
// The predicate must be a named variable, not a lambda written in the co_await:
//
//     auto loaded = [request] { return request->isDone(); };
//     co_await WaitUntil(loaded);
//
// The compiler we build with destroys temporaries made inside a co_await operand
// twice, which would release a lambda's captures twice; taking the predicate by
// non-const reference makes the safe form the only one that compiles.
template <class F>
detail::WaitAwaiter WaitUntil(F& predicate);
// Waits while the predicate is true; the same rule as WaitUntil.
template <class F>
detail::WaitAwaiter WaitWhile(F& predicate);
// Waits until a routine started on its own has finished or been stopped.
detail::WaitAwaiter WaitForRoutine(Coroutine other);

namespace detail {
detail::WaitAwaiter MakePredicateWait(RoutineWait::Kind kind, std::function<bool()> predicate);
}

template <class F>
detail::WaitAwaiter WaitUntil(F& predicate) {
    return detail::MakePredicateWait(RoutineWait::Kind::Until, std::function<bool()>(predicate));
}

template <class F>
detail::WaitAwaiter WaitWhile(F& predicate) {
    return detail::MakePredicateWait(RoutineWait::Kind::While, std::function<bool()>(predicate));
}

}  // namespace zorvik
