#include "engine/routine/RoutineFrameAllocator.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <new>

namespace engine {

namespace {

struct FreeFrame {
    FreeFrame* next;
};

constexpr std::size_t kClassCount =
    RoutineFrameAllocator::kLargestPooled / RoutineFrameAllocator::kGranule;

// The first frames of each size come from one block made with the program, so that the frames
// play needs at its busiest (a burst of sounds each watched by a routine, every enemy's walk)
// are had without the heap even the first time. The block is shared by every thread, carved by
// an atomic offset, and never given back: a frame carved on one thread may be released on
// another and outlive the first thread's lists.
constexpr std::size_t kBlockBytes = 512 * 1024;
alignas(std::max_align_t) std::byte block[kBlockBytes];
std::atomic<std::size_t> blockUsed{0};

void* CarveFromBlock(std::size_t bytes) {
    std::size_t used = blockUsed.load(std::memory_order_relaxed);
    while (used + bytes <= kBlockBytes) {
        if (blockUsed.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed)) {
            return block + used;
        }
    }
    return nullptr;
}

bool InBlock(const void* frame) {
    const auto* p = static_cast<const std::byte*>(frame);
    return std::less_equal<>()(block, p) && std::less<>()(p, block + kBlockBytes);
}

// One set of lists per thread: the game resumes routines on its main thread, but a scene may be
// built on a loading thread, and the lists take no lock. The lists give their frames back to the
// heap when the thread ends.
class FreeLists {
public:
    ~FreeLists() {
        for (FreeFrame*& head : heads_) {
            while (head != nullptr) {
                FreeFrame* next = head->next;
                if (!InBlock(head)) {
                    ::operator delete(head);
                }
                head = next;
            }
        }
    }
    FreeFrame*& Head(std::size_t sizeClass) { return heads_[sizeClass]; }
    std::size_t idle = 0;

private:
    std::array<FreeFrame*, kClassCount> heads_{};
};

thread_local FreeLists lists;

// 0 for sizes 1..64, 1 for 65..128, and so on.
std::size_t ClassOf(std::size_t size) {
    return (size == 0 ? 0 : size - 1) / RoutineFrameAllocator::kGranule;
}

}  // namespace

void* RoutineFrameAllocator::Allocate(std::size_t size) {
    if (size > kLargestPooled) {
        return ::operator new(size);
    }
    const std::size_t sizeClass = ClassOf(size);
    FreeFrame*& head = lists.Head(sizeClass);
    if (head != nullptr) {
        FreeFrame* frame = head;
        head = frame->next;
        --lists.idle;
        return frame;
    }
    const std::size_t bytes = (sizeClass + 1) * kGranule;
    if (void* carved = CarveFromBlock(bytes)) {
        return carved;
    }
    return ::operator new(bytes);
}

void RoutineFrameAllocator::Release(void* frame, std::size_t size) noexcept {
    if (frame == nullptr) {
        return;
    }
    if (size > kLargestPooled) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& head = lists.Head(ClassOf(size));
    head = new (frame) FreeFrame{head};
    ++lists.idle;
}

std::size_t RoutineFrameAllocator::IdleFrames() {
    return lists.idle;
}

}  // namespace engine
