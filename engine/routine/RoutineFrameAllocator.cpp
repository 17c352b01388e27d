#include "engine/routine/RoutineFrameAllocator.h"

#include <array>
#include <new>

namespace engine {

namespace {

struct FreeFrame {
    FreeFrame* next;
};

constexpr std::size_t kClassCount =
    RoutineFrameAllocator::kLargestPooled / RoutineFrameAllocator::kGranule;

// One set of lists per thread: the game resumes routines on its main thread, but a scene may be
// built on a loading thread, and the lists take no lock. The lists give their frames back to the
// heap when the thread ends.
class FreeLists {
public:
    ~FreeLists() {
        for (FreeFrame*& head : heads_) {
            while (head != nullptr) {
                FreeFrame* next = head->next;
                ::operator delete(head);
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
    return ::operator new((sizeClass + 1) * kGranule);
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
