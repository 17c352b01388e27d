// A frame of play must not touch the heap once routines and tweens are running. The global
// allocation functions are replaced in this file with counting ones that forward to malloc and
// free; they count only inside a CountAllocations scope, so every other test is unaffected.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/routine/RoutineFrameAllocator.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
std::atomic<long> gMallocs{0};

void CountMalloc() {
    if (gCounting.load(std::memory_order_relaxed)) {
        gMallocs.fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace

// malloc is counted where every library reaches it: the C library's allocation functions are
// replaced by ones that count and forward to its own implementation. The address sanitizer owns
// malloc, so under it only operator new is counted (CountAllocations::CountsMalloc() says so).
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) {
    CountMalloc();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    CountMalloc();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    CountMalloc();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    CountMalloc();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    CountMalloc();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    CountMalloc();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}
}
#endif

namespace {

// Null when the memory cannot be had; alignment 0 means the default one.
void* CountedAllocate(std::size_t size, std::size_t alignment) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (alignment == 0) {
        return std::malloc(size == 0 ? 1 : size);
    }
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}

void* CountedAllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = CountedAllocate(size, alignment)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

CountAllocations::CountAllocations() {
    gAllocations = 0;
    gMallocs = 0;
    gCounting = true;
}
CountAllocations::~CountAllocations() {
    gCounting = false;
}
long CountAllocations::Count() const {
    return gAllocations.load();
}
long CountAllocations::MallocCount() const {
    return gMallocs.load();
}
bool CountAllocations::CountsMalloc() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

// Every form is replaced, the nothrow ones too, so that no pair mixes this malloc with another
// library's allocator (the sanitizers bring their own).
void* operator new(std::size_t size) {
    return CountedAllocateOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
    return CountedAllocateOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return CountedAllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return CountedAllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return CountedAllocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return CountedAllocate(size, static_cast<std::size_t>(align));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

// A scene object's behaviour with one routine and one endless tween, as the game's enemies and
// towers have them.
class Pulse : public engine::Component {
public:
    void Begin(bool waitSeconds) {
        StartRoutine(waitSeconds ? WaitLoop() : FrameLoop());
        engine::Runtime::Current()
            .Tweens()
            .MoveLocal(GetTransform(), {1.0f, 2.0f}, 0.5f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    int beats = 0;

private:
    engine::Routine WaitLoop() {
        for (;;) {
            co_await engine::WaitSeconds{0.05f};
            ++beats;
        }
    }
    engine::Routine FrameLoop() {
        for (;;) {
            co_await engine::NextFrame{};
            ++beats;
        }
    }
};

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

TEST(AllocationTest, FrameWithRunningRoutinesAndTweensAllocatesNothing) {
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    std::vector<Pulse*> pulses;
    for (int i = 0; i < 1000; ++i) {
        pulses.push_back(&runtime.CreateObject("pulse").AddComponent<Pulse>());
        pulses.back()->Begin(i % 2 == 0);
    }
    runtime.Step(kFrame);

    long allocations = 0;
    {
        CountAllocations count;
        for (int frame = 0; frame < 120; ++frame) {
            runtime.Step(kFrame);
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(runtime.Routines().RunningCount(), 1000u);
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 1000u);
    EXPECT_EQ(pulses[1]->beats, 121);
    EXPECT_GE(pulses[0]->beats, 30);
}

// A pool of colliders built idle, as enemies are, that takes part all at once and then walks
// through a row of range triggers across many cells: the grid, the layers' lists, the contacts
// and the step's changes were all made room for when the colliders were created.
TEST(AllocationTest, PooledCollidersCrowdingIntoTriggersAllocateNothing) {
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    constexpr int kEnemyLayer = 10;
    std::vector<engine::SceneObject*> enemies;
    for (int i = 0; i < 400; ++i) {
        engine::SceneObject& enemy = runtime.CreateObject("enemy");
        enemy.AddComponent<engine::CircleCollider2D>(0.45f).layer = kEnemyLayer;
        enemy.SetActive(false);
        enemies.push_back(&enemy);
    }
    std::vector<const engine::Collider2D*> ranges;
    for (int i = 0; i < 12; ++i) {
        engine::SceneObject& tower = runtime.CreateObject("tower");
        tower.GetTransform().SetPosition({6.0f * static_cast<float>(i), 1.0f, 0.0f});
        auto& range = tower.AddComponent<engine::CircleCollider2D>(2.6f);
        range.isTrigger = true;
        range.triggerMask = 1u << kEnemyLayer;
        ranges.push_back(&range);
    }
    runtime.Step(kFrame);

    long allocations = 0;
    size_t mostHeld = 0;
    {
        CountAllocations count;
        for (size_t i = 0; i < enemies.size(); ++i) {
            enemies[i]->GetTransform().SetPosition({0.05f * static_cast<float>(i), 0.0f, 0.0f});
            enemies[i]->SetActive(true);
        }
        for (int frame = 0; frame < 60; ++frame) {
            for (engine::SceneObject* enemy : enemies) {
                const engine::Vector3 at = enemy->GetTransform().Position();
                enemy->GetTransform().SetPosition({at.x + 0.25f, 0.0f, 0.0f});
            }
            runtime.Step(kFrame);
            for (const engine::Collider2D* range : ranges) {
                mostHeld = std::max(mostHeld, range->Contacts().size());
            }
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    // The crowd did fill the triggers.
    EXPECT_GE(mostHeld, 100u);
}

// Starting tweens and sequences with callbacks in play, and killing them, reuses the pool.
TEST(AllocationTest, StartingAndKillingTweensOnceThePoolIsWarmAllocatesNothing) {
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    engine::TweenManager& tweens = runtime.Tweens();
    engine::SceneObject& object = runtime.CreateObject("coin");
    float values[100] = {};
    engine::Tween handles[100];
    int completions = 0;
    auto playRound = [&] {
        for (int i = 0; i < 100; ++i) {
            handles[i] = tweens.ToFloat(&values[i], 1.0f, 0.5f).OnComplete([&completions] {
                ++completions;
            });
        }
        engine::Sequence flight = tweens.CreateSequence();
        flight.Append(tweens.Move(object.GetTransform(), {3.0f, 1.0f}, 0.25f))
            .Join(tweens.PunchScale(object.GetTransform(), {0.5f, 0.5f, 0.0f}, 0.25f))
            .AppendCallback([&completions] { ++completions; });
        runtime.Step(kFrame);
        tweens.KillAll(&object.GetTransform(), true);
        for (engine::Tween& handle : handles) {
            handle.Kill();
        }
        runtime.Step(kFrame);
    };
    tweens.Reserve(256);
    playRound();

    long allocations = 0;
    {
        CountAllocations count;
        for (int round = 0; round < 20; ++round) {
            playRound();
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(completions, 21);  // only the sequences were completed
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

namespace {

// Routines of two frame sizes that end after a short wait, as a sound's watch or a delayed label.
class Blinker : public engine::Component {
public:
    void Blink() { StartRoutine(Short()); }
    void BlinkCarrying(std::array<char, 300> payload) { StartRoutine(Carrying(payload)); }
    int ended = 0;

private:
    engine::Routine Short() {
        co_await engine::WaitSeconds{0.05f};
        ++ended;
    }
    engine::Routine Carrying(std::array<char, 300> payload) {
        co_await engine::NextFrame{};
        ended += payload[0] == 'x' ? 1 : 0;
    }
};

}  // namespace

// Coroutine frames are recycled: once a round of routines has come and gone, starting the next
// round in play takes its frames from the free lists, not from the heap.
TEST(AllocationTest, StartingRoutinesOnceFramesAreRecycledAllocatesNothing) {
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    std::vector<Blinker*> blinkers;
    for (int i = 0; i < 50; ++i) {
        blinkers.push_back(&runtime.CreateObject("blinker").AddComponent<Blinker>());
    }
    std::array<char, 300> payload{};
    payload[0] = 'x';
    auto playRound = [&] {
        for (Blinker* blinker : blinkers) {
            blinker->Blink();
            blinker->BlinkCarrying(payload);
        }
        for (int frame = 0; frame < 6; ++frame) {
            runtime.Step(kFrame);
        }
    };
    playRound();
    EXPECT_GE(engine::RoutineFrameAllocator::IdleFrames(), 100u);

    long allocations = 0;
    {
        CountAllocations count;
        playRound();
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(blinkers[0]->ended, 4);
    EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
}

// The first frames of a size come without the heap, however many are live at once (a burst of
// sounds each watched by a routine); only a frame too large to recycle reaches it.
TEST(AllocationTest, RoutineFramesComeFromTheBlockMadeWithTheProgram) {
    struct Case {
        std::size_t size;
        int live;
        bool allocates;
    };
    const Case cases[] = {
        {1000, 40, false},
        {1900, 60, false},
        {engine::RoutineFrameAllocator::kLargestPooled + 1, 1, true},
    };
    for (const Case& c : cases) {
        std::vector<void*> frames;
        frames.reserve(static_cast<std::size_t>(c.live));
        long allocations = 0;
        {
            CountAllocations count;
            for (int i = 0; i < c.live; ++i) {
                frames.push_back(engine::RoutineFrameAllocator::Allocate(c.size));
            }
            allocations = count.Count();
        }
        for (void* frame : frames) {
            std::memset(frame, 0xab, c.size);
            engine::RoutineFrameAllocator::Release(frame, c.size);
        }
        EXPECT_EQ(allocations > 0, c.allocates) << c.size << " bytes: " << allocations;
    }
}

// Sounds started in play, many of them overlapping and ending, touch the heap no more once the
// first round has played.
TEST(AllocationTest, StartingSoundsInPlayAllocatesNothing) {
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    std::vector<engine::AudioSource*> sources;
    auto clip = std::make_shared<const engine::AudioClip>("tick", std::vector<float>(2205, 0.1f));
    for (int i = 0; i < 40; ++i) {
        sources.push_back(&runtime.CreateObject("source").AddComponent<engine::AudioSource>());
        sources.back()->SetClip(clip);
    }
    auto playRound = [&] {
        for (engine::AudioSource* source : sources) {
            source->Play();
            runtime.Step(kFrame);
        }
        for (int frame = 0; frame < 10; ++frame) {
            runtime.Step(kFrame);
        }
    };
    playRound();

    long allocations = 0;
    {
        CountAllocations count;
        playRound();
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(runtime.Audio().PlayingVoiceCount(), 0);
}
