// Routines: C++20 coroutines that a component starts and the runtime resumes once per frame, each
// wait naming its time stream ("wait 2 seconds of game time, then spawn"). A routine runs at once
// up to its first suspension; a wait of zero resumes on the next frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routine/RoutineFrameAllocator.h"

namespace engine {

enum class TimeStream { Scaled, Unscaled };

// A reusable wait value: "resume after `seconds` on this clock". The settings assets build these
// once and every routine that waits on one shares it.
struct Wait {
    float seconds = 0.0f;
    TimeStream stream = TimeStream::Scaled;
};

// What a suspended routine is waiting for; written by the awaitables, read by the scheduler.
struct RoutineWaitState {
    enum class Kind : uint8_t { NextFrame, ScaledUntil, UnscaledUntil, Child, Condition };
    Kind kind = Kind::NextFrame;
    double until = 0.0;
    // A condition wait: the awaiter, alive in the routine's frame while it is suspended.
    bool (*condition)(void* awaiter) = nullptr;
    void* awaiter = nullptr;
    int64_t suspendedFrame = 0;
    uint32_t childSlot = 0;
    uint32_t childGeneration = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWaitState wait;
        // Frames are recycled, so starting a routine during play does not touch the heap.
        static void* operator new(std::size_t size) {
            return RoutineFrameAllocator::Allocate(size);
        }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrameAllocator::Release(frame, size);
        }
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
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

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from another routine starts it as a child (at once, up to its first
    // suspension) and resumes the parent in the first update that finds the child finished.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_{};
};

// Identifies a started routine. Stopping an empty handle, or one whose routine has finished, does
// nothing.
struct RoutineHandle {
    static constexpr uint32_t kEmpty = UINT32_MAX;
    uint32_t slot = kEmpty;
    uint32_t generation = 0;
    bool Empty() const { return slot == kEmpty; }
};

// Suspend for one frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspend for `seconds` of scaled (game) time; stops while the time scale is 0.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspend for `seconds` of unscaled (real) time; goes on while the game is paused.
struct WaitRealtime {
    float seconds;
    explicit WaitRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspend on a reusable wait; a null wait (one never built) resumes on the next frame.
struct WaitFor {
    const Wait* wait;
    explicit WaitFor(const Wait* w) : wait(w) {}
    explicit WaitFor(const Wait& w) : wait(&w) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Used by WaitUntil and WaitWhile: suspends `h` until `condition(awaiter)` holds.
void SuspendOnCondition(Routine::Handle h, bool (*condition)(void*), void* awaiter) noexcept;

// Suspend until the predicate holds, testing it once per frame where the routine would resume;
// a predicate that holds already does not suspend. Reads as the loop it replaces
// ("while (!done()) co_await NextFrame{};").
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() { return static_cast<bool>(predicate()); }
    void await_suspend(Routine::Handle h) noexcept { SuspendOnCondition(h, &Holds, this); }
    void await_resume() const noexcept {}
    static bool Holds(void* self) {
        return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate());
    }
};

// Suspend while the predicate holds.
template <class Predicate>
struct WaitWhile {
    Predicate predicate;
    explicit WaitWhile(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() { return !predicate(); }
    void await_suspend(Routine::Handle h) noexcept { SuspendOnCondition(h, &Over, this); }
    void await_resume() const noexcept {}
    static bool Over(void* self) { return !static_cast<WaitWhile*>(self)->predicate(); }
};

}  // namespace engine
