// Where coroutine frames live. Every routine started during play needs a frame; taking each from
// the heap would make starting a routine (a sound's watch, a delayed label) allocate in the
// middle of a frame. Frames are instead recycled through free lists by size class, so once play
// has warmed up, starting and ending routines touches the heap no more.
#pragma once

#include <cstddef>

namespace engine {

class RoutineFrameAllocator {
public:
    // Frames up to this size are recycled; larger ones (rare: a routine with big locals) go to
    // the heap each time.
    static constexpr std::size_t kLargestPooled = 2048;
    static constexpr std::size_t kGranule = 64;

    static void* Allocate(std::size_t size);
    static void Release(void* frame, std::size_t size) noexcept;
    // Frames kept for reuse on this thread, for tests.
    static std::size_t IdleFrames();
};

}  // namespace engine
