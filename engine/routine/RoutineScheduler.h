// Owns every started routine and resumes those whose wait is over, once per frame (after the
// components' ticks). Slots are reused so that resuming allocates nothing; only starting a routine
// allocates its coroutine frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Takes the routine and runs it at once up to its first suspension. The name (a literal;
    // the children it awaits take it too) is what Describe calls it.
    RoutineHandle Start(Component* owner, Routine routine, const char* name = "");
    void Stop(RoutineHandle& handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return running_; }
    // For a log line: "<name> waiting <what for>" ("spawn enemies waiting 1.20 s of game time"),
    // empty when the routine is not running.
    std::string Describe(RoutineHandle handle) const;
    // Every running routine of `owner`, described and joined by "; ", in slot order.
    std::string DescribeOwnedBy(const Component* owner) const;

    // Resumes every routine whose wait is over. Routines started during this call wait for the
    // next frame after their first suspension.
    void Update();

    const Time& GetTime() const { return time_; }
    // The scheduler of the routine now running; the awaitables use it to read the clocks.
    static RoutineScheduler* Active() { return active_; }

    // Used by Routine::ChildAwaiter: starts the child of the running routine `parent`; returns
    // whether the parent must suspend.
    bool AwaitChild(Routine::Handle child, Routine::Handle parent);

private:
    struct Entry {
        Routine::Handle handle{};
        const Component* owner = nullptr;
        const char* name = "";
        uint32_t generation = 0;
        bool stopRequested = false;
        bool executing = false;  // its code is on the stack
    };

    // Slots made at the start: more routines than a full board runs at once (every enemy's walk
    // and effects, the sounds' watches, the views), so play never grows the lists.
    static constexpr size_t kInitialRoom = 512;

    RoutineHandle Register(Routine::Handle handle, const Component* owner, const char* name);
    std::string DescribeEntry(const Entry& entry) const;
    void ResumeSlot(uint32_t slot);
    bool IsReady(const Entry& entry) const;
    void Free(uint32_t slot);
    Entry* Lookup(RoutineHandle handle);

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> freeSlots_;
    size_t running_ = 0;
    // The innermost routine being resumed: the parent of any child it starts.
    uint32_t resumingSlot_ = RoutineHandle::kEmpty;
    static inline RoutineScheduler* active_ = nullptr;
};

}  // namespace engine
