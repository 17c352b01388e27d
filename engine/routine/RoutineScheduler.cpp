/*
 * Keeps started coroutines in a table of reusable slots and carries them from one wait to the
 * next. When a routine suspends, the scheduler is found through Active() and the kind of wait is
 * written into the coroutine's promise; Update later polls that record and resumes the slots whose
 * wait is over. ResumeSlot is the one place here that calls resume, and it frees the slot once the
 * routine has finished or was asked to stop. Handles pair a slot with a generation, so one kept
 * after its routine ended matches nothing.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "engine/time/Time.h"

namespace engine {

namespace {

// Makes `scheduler` the active one for the duration of a resume, restoring the previous one after
// (a routine may start another scheduler's routine only in tests with several runtimes).
class ActiveScope {
public:
    // previous_ has to be read before the body overwrites the slot. Resumes nest when a routine
    // starts another, so each scope puts back what it found, which is null at the outermost.
    ActiveScope(RoutineScheduler*& slot, RoutineScheduler* scheduler)
        : slot_(slot), previous_(slot) {
        slot_ = scheduler;
    }
    ~ActiveScope() { slot_ = previous_; }

private:
    RoutineScheduler*& slot_;
    RoutineScheduler* previous_;
};

RoutineWaitState& WaitOf(Routine::Handle h) {
    return h.promise().wait;
}

// Fills the record that IsReady reads. The deadline is absolute on the chosen clock: 1.5 s asked
// for at scaled time 10.0 gives until = 11.5. Other kinds leave `until` as it was, so it has
// meaning only for the two timed ones.
void SuspendUntil(Routine::Handle h, RoutineWaitState::Kind kind, float seconds) {
    RoutineScheduler* scheduler = RoutineScheduler::Active();
    assert(scheduler && "routines must be started through a component");
    const Time& time = scheduler->GetTime();
    RoutineWaitState& wait = WaitOf(h);
    wait.suspendedFrame = time.FrameCount();
    wait.kind = kind;
    if (kind == RoutineWaitState::Kind::ScaledUntil) {
        wait.until = time.ScaledTime() + seconds;
    } else if (kind == RoutineWaitState::Kind::UnscaledUntil) {
        wait.until = time.UnscaledTime() + seconds;
    }
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    SuspendUntil(h, RoutineWaitState::Kind::NextFrame, 0.0f);
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    SuspendUntil(h, RoutineWaitState::Kind::ScaledUntil, seconds);
}

void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
    SuspendUntil(h, RoutineWaitState::Kind::UnscaledUntil, seconds);
}

void WaitFor::await_suspend(Routine::Handle h) const noexcept {
    // Without a wait object the routine still suspends, and goes on in a later frame.
    if (wait == nullptr) {
        SuspendUntil(h, RoutineWaitState::Kind::NextFrame, 0.0f);
        return;
    }
    SuspendUntil(h,
                 wait->stream == TimeStream::Scaled ? RoutineWaitState::Kind::ScaledUntil
                                                    : RoutineWaitState::Kind::UnscaledUntil,
                 wait->seconds);
}

// IsReady polls the condition in later frames until it returns true, so `awaiter` must stay valid
// for as long as the routine is suspended on it.
void SuspendOnCondition(Routine::Handle h, bool (*condition)(void*), void* awaiter) noexcept {
    SuspendUntil(h, RoutineWaitState::Kind::Condition, 0.0f);
    RoutineWaitState& wait = WaitOf(h);
    wait.condition = condition;
    wait.awaiter = awaiter;
}

// Returning false from await_suspend lets the parent continue at once, without a trip through
// Update.
bool Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    RoutineScheduler* scheduler = RoutineScheduler::Active();
    assert(scheduler && "routines must be started through a component");
    return scheduler->AwaitChild(child, parent);
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
    entries_.reserve(kInitialRoom);
    freeSlots_.reserve(kInitialRoom);
}

// Children have entries of their own, so this plain walk reaches them without the child stop that
// Free does.
RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_) {
        if (e.handle) {
            e.handle.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Register(Routine::Handle handle, const Component* owner,
                                         const char* name) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
        // Every slot may be free at once: the free list grows with the slots, never on its own.
        freeSlots_.reserve(entries_.capacity());
    }
    Entry& e = entries_[slot];
    e.handle = handle;
    e.owner = owner;
    // DescribeEntry reads the first character of the name, so a null must not be stored.
    e.name = name != nullptr ? name : "";
    e.stopRequested = false;
    ++running_;
    // The generation tells successive users of a slot apart: the first routine in slot 3 gets {3,
    // 0}, Free raises the count, and the next one gets {3, 1}, which the old handle no longer
    // matches.
    return {slot, e.generation};
}

// The handle returned may already be dead: a routine that ends without suspending has been freed
// by ResumeSlot before this returns.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, const char* name) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    RoutineHandle id = Register(handle, owner, name);
    ResumeSlot(id.slot);
    return id;
}

bool RoutineScheduler::AwaitChild(Routine::Handle child, Routine::Handle parent) {
    // The parent is the routine whose code is running now. The child belongs to the same owner,
    // so stopping the owner's routines stops both.
    const uint32_t parentSlot = resumingSlot_;
    assert(parentSlot != RoutineHandle::kEmpty && entries_[parentSlot].handle == parent);
    RoutineHandle childHandle =
        Register(child, entries_[parentSlot].owner, entries_[parentSlot].name);
    ResumeSlot(childHandle.slot);
    // A child that ran to its end has been freed by now, so its handle finds nothing and the
    // parent needs no wait record.
    const bool childRunning = IsRunning(childHandle);
    if (childRunning) {
        RoutineWaitState& wait = WaitOf(parent);
        wait.kind = RoutineWaitState::Kind::Child;
        wait.childSlot = childHandle.slot;
        wait.childGeneration = childHandle.generation;
        wait.suspendedFrame = time_.FrameCount();
    }
    // A parent stopped while its child ran suspends here so that it is reaped at once; otherwise
    // it goes straight on when the child finished without suspending.
    return childRunning || entries_[parentSlot].stopRequested;
}

void RoutineScheduler::ResumeSlot(uint32_t slot) {
    ActiveScope scope(active_, this);
    uint32_t previous = resumingSlot_;
    resumingSlot_ = slot;
    entries_[slot].executing = true;
    // Copied, since the entry may move while the routine runs. The frame itself stays alive:
    // `executing` makes Stop and StopAll leave a request instead of destroying it.
    Routine::Handle h = entries_[slot].handle;
    h.resume();
    // Re-read the entry: the routine may have started others and grown the list.
    entries_[slot].executing = false;
    resumingSlot_ = previous;
    if (h.done() || entries_[slot].stopRequested) {
        Free(slot);
    }
}

void RoutineScheduler::Free(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.handle) {
        return;
    }
    Routine::Handle h = e.handle;
    // Copied because the promise goes with the frame, and the child is stopped only after that.
    const RoutineWaitState wait = h.promise().wait;
    // A finished routine can still carry the record of its last wait, so only an unfinished one
    // counts as awaiting.
    const bool awaitsChild = !h.done() && wait.kind == RoutineWaitState::Kind::Child;
    // The slot is fully released before the frame is destroyed: destructors of the routine's
    // locals may call back into the scheduler, and must find this routine gone. `e` is not used
    // after that, as such a call could grow entries_.
    e.handle = {};
    e.owner = nullptr;
    e.name = "";
    e.stopRequested = false;
    ++e.generation;
    freeSlots_.push_back(slot);
    --running_;
    h.destroy();
    // The child it awaits is part of its work and goes with it.
    if (awaitsChild) {
        RoutineHandle child{wait.childSlot, wait.childGeneration};
        Stop(child);
    }
}

// The pointer returned is good only until entries_ grows, so it must not be kept across a resume.
RoutineScheduler::Entry* RoutineScheduler::Lookup(RoutineHandle handle) {
    if (handle.Empty() || handle.slot >= entries_.size()) {
        return nullptr;
    }
    Entry& e = entries_[handle.slot];
    return (e.handle && e.generation == handle.generation) ? &e : nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->Lookup(handle) != nullptr;
}

// Clears the caller's handle in every case, even when the routine had already ended or is only
// marked to stop.
void RoutineScheduler::Stop(RoutineHandle& handle) {
    Entry* e = Lookup(handle);
    handle = {};
    if (e == nullptr) {
        return;
    }
    if (e->executing) {
        // A routine cannot be destroyed while its code is on the stack (its own, or a parent's
        // whose child is running): it is reaped when it suspends.
        e->stopRequested = true;
        return;
    }
    Free(static_cast<uint32_t>(e - entries_.data()));
}

void RoutineScheduler::StopAll(const Component* owner) {
    // Freeing a parent also frees the child it awaits, perhaps in a slot not yet visited; the
    // handle check then skips that one.
    for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
        Entry& e = entries_[slot];
        if (e.handle && e.owner == owner) {
            if (e.executing) {
                e.stopRequested = true;
            } else {
                Free(slot);
            }
        }
    }
}

std::string RoutineScheduler::Describe(RoutineHandle handle) const {
    const Entry* e = const_cast<RoutineScheduler*>(this)->Lookup(handle);
    return e != nullptr ? DescribeEntry(*e) : std::string();
}

std::string RoutineScheduler::DescribeOwnedBy(const Component* owner) const {
    std::string text;
    for (const Entry& e : entries_) {
        if (e.handle && e.owner == owner) {
            text += (text.empty() ? "" : "; ") + DescribeEntry(e);
        }
    }
    return text;
}

std::string RoutineScheduler::DescribeEntry(const Entry& e) const {
    std::string text = *e.name != '\0' ? e.name : "an unnamed routine";
    // Tested first, because the wait record of a running routine still describes an earlier
    // suspension.
    if (e.executing) {
        return text + " running";
    }
    const RoutineWaitState& wait = e.handle.promise().wait;
    auto seconds = [](double left, const char* clock) {
        char buffer[64];
        // A deadline may have passed before Update gets to the routine; the clamp shows that as
        // 0.00 rather than a negative time.
        std::snprintf(buffer, sizeof buffer, " waiting %.2f s of %s time", std::max(left, 0.0),
                      clock);
        return std::string(buffer);
    };
    switch (wait.kind) {
        case RoutineWaitState::Kind::NextFrame:
            return text + " waiting a frame";
        case RoutineWaitState::Kind::ScaledUntil:
            return text + seconds(wait.until - time_.ScaledTime(), "game");
        case RoutineWaitState::Kind::UnscaledUntil:
            return text + seconds(wait.until - time_.UnscaledTime(), "real");
        case RoutineWaitState::Kind::Child:
            return text + " waiting for a routine it awaits";
        case RoutineWaitState::Kind::Condition:
            return text + " waiting for a condition";
    }
    return text;
}

bool RoutineScheduler::IsReady(const Entry& e) const {
    const RoutineWaitState& wait = e.handle.promise().wait;
    if (wait.suspendedFrame >= time_.FrameCount()) {
        return false;  // never resume in the frame of the suspension
    }
    switch (wait.kind) {
        case RoutineWaitState::Kind::NextFrame:
            return true;
        case RoutineWaitState::Kind::ScaledUntil:
            return time_.ScaledTime() >= wait.until;
        case RoutineWaitState::Kind::UnscaledUntil:
            return time_.UnscaledTime() >= wait.until;
        case RoutineWaitState::Kind::Child: {
            // An empty slot or a newer generation both mean the child is gone. A child in a lower
            // slot that ends during an Update frees its parent to go on in the same pass; one in a
            // higher slot, in the next.
            const Entry& child = entries_[wait.childSlot];
            return !child.handle || child.generation != wait.childGeneration;
        }
        case RoutineWaitState::Kind::Condition:
            return wait.condition(wait.awaiter);
    }
    return false;
}

void RoutineScheduler::Update() {
    // Only the slots that exist now: routines started during the update wait for a later frame.
    const size_t count = entries_.size();
    // A routine started meanwhile may land in a freed slot below `count` and be visited in this
    // pass; IsReady then turns it down, since it was suspended in this very frame.
    for (uint32_t slot = 0; slot < count; ++slot) {
        Entry& e = entries_[slot];
        if (e.handle && !e.stopRequested && IsReady(e)) {
            ResumeSlot(slot);
        }
    }
}

}  // namespace engine
