#include "engine/storage/SqliteMemory.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

// The store holds a few hundred keys: its file is a handful of pages, and one connection with its
// statements peaks near 150 KB (measured with the counting allocator). The arena leaves room for a
// second connection (the last good copy is written through one) and for a store many times larger
// before anything falls back to malloc.
constexpr size_t kArenaBytes = size_t{4} << 20;
constexpr int kPageSize = 4096;
constexpr int kPageSlots = 256;

// Each block starts with a header naming its class; the payload after it stays 16-byte aligned.
constexpr size_t kHeaderBytes = 16;
constexpr uint32_t kFromMalloc = 0xffffffffu;
// Classes from 32 bytes to 64 KB: powers of two with a step between each pair (32, 48, 64, 96, …),
// so that no block wastes more than a third of its room.
constexpr size_t kClassCount = 24;

constexpr std::array<size_t, kClassCount> MakeClassSizes() {
    std::array<size_t, kClassCount> sizes{};
    size_t power = 32;
    for (size_t i = 0; i < kClassCount; i += 2) {
        sizes[i] = power;
        sizes[i + 1] = power + power / 2;
        power *= 2;
    }
    return sizes;
}
constexpr std::array<size_t, kClassCount> kClassSizes = MakeClassSizes();

struct FreeBlock {
    FreeBlock* next;
};

struct Arena {
    std::mutex mutex;
    unsigned char* memory = nullptr;
    size_t used = 0;
    std::array<FreeBlock*, kClassCount> freeLists{};
    long fallbackAllocations = 0;
    bool installed = false;
    int pageSlots = 0;
};

Arena& TheArena() {
    static Arena arena;
    return arena;
}

// The smallest class that holds `size` bytes; kClassCount when none does.
size_t ClassFor(size_t size) {
    for (size_t i = 0; i < kClassCount; ++i) {
        if (size <= kClassSizes[i]) {
            return i;
        }
    }
    return kClassCount;
}

uint32_t& HeaderOf(void* payload) {
    return *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(payload) - kHeaderBytes);
}

// For blocks from malloc the header keeps the size asked for, after the class mark.
uint32_t& MallocSizeOf(void* payload) {
    return *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(payload) - kHeaderBytes + 4);
}

void* Allocate(int requested) {
    if (requested <= 0) {
        return nullptr;
    }
    const auto size = static_cast<size_t>(requested);
    const size_t sizeClass = ClassFor(size);
    Arena& arena = TheArena();
    if (sizeClass < kClassCount) {
        std::lock_guard lock(arena.mutex);
        if (FreeBlock* block = arena.freeLists[sizeClass]) {
            arena.freeLists[sizeClass] = block->next;
            HeaderOf(block) = static_cast<uint32_t>(sizeClass);
            return block;
        }
        const size_t blockBytes = kHeaderBytes + kClassSizes[sizeClass];
        if (arena.used + blockBytes <= kArenaBytes) {
            unsigned char* payload = arena.memory + arena.used + kHeaderBytes;
            arena.used += blockBytes;
            HeaderOf(payload) = static_cast<uint32_t>(sizeClass);
            return payload;
        }
        ++arena.fallbackAllocations;
    } else {
        std::lock_guard lock(arena.mutex);
        ++arena.fallbackAllocations;
    }
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeaderBytes + size));
    if (raw == nullptr) {
        return nullptr;
    }
    void* payload = raw + kHeaderBytes;
    HeaderOf(payload) = kFromMalloc;
    MallocSizeOf(payload) = static_cast<uint32_t>(size);
    return payload;
}

void Free(void* payload) {
    if (payload == nullptr) {
        return;
    }
    const uint32_t sizeClass = HeaderOf(payload);
    if (sizeClass == kFromMalloc) {
        std::free(static_cast<unsigned char*>(payload) - kHeaderBytes);
        return;
    }
    Arena& arena = TheArena();
    std::lock_guard lock(arena.mutex);
    auto* block = static_cast<FreeBlock*>(payload);
    block->next = arena.freeLists[sizeClass];
    arena.freeLists[sizeClass] = block;
}

int SizeOf(void* payload) {
    if (payload == nullptr) {
        return 0;
    }
    const uint32_t sizeClass = HeaderOf(payload);
    if (sizeClass == kFromMalloc) {
        return static_cast<int>(MallocSizeOf(payload));
    }
    return static_cast<int>(kClassSizes[sizeClass]);
}

void* Reallocate(void* payload, int requested) {
    if (payload == nullptr) {
        return Allocate(requested);
    }
    const int held = SizeOf(payload);
    if (requested <= held && HeaderOf(payload) != kFromMalloc) {
        return payload;
    }
    void* moved = Allocate(requested);
    if (moved != nullptr) {
        std::memcpy(moved, payload, static_cast<size_t>(std::min(held, requested)));
        Free(payload);
    }
    return moved;
}

int Roundup(int requested) {
    const size_t sizeClass = ClassFor(static_cast<size_t>(requested > 0 ? requested : 1));
    return sizeClass < kClassCount ? static_cast<int>(kClassSizes[sizeClass]) : requested;
}

int Init(void*) {
    return SQLITE_OK;
}

void Shutdown(void*) {}

// Configures SQLite; SQLITE_MISUSE when it is already running.
int Configure(Arena& arena, void* pageCache, int pageSlotBytes) {
    static const sqlite3_mem_methods methods = {Allocate, Free, Reallocate, SizeOf,
                                                Roundup,  Init, Shutdown,   nullptr};
    int rc = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_config(SQLITE_CONFIG_PAGECACHE, pageCache, pageSlotBytes, kPageSlots);
    arena.pageSlots = rc == SQLITE_OK ? kPageSlots : 0;
    return SQLITE_OK;
}

}  // namespace

bool SqliteMemory::Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        Arena& arena = TheArena();
        arena.memory = static_cast<unsigned char*>(std::aligned_alloc(16, kArenaBytes));
        // A page slot holds the page and the cache's header for it.
        int header = 0;
        sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header);
        const int slotBytes = (kPageSize + header + 15) / 16 * 16;
        static void* pageCache =
            std::aligned_alloc(16, static_cast<size_t>(slotBytes) * kPageSlots);
        if (arena.memory == nullptr || pageCache == nullptr) {
            return;
        }
        int rc = Configure(arena, pageCache, slotBytes);
        if (rc == SQLITE_MISUSE) {
            // Something used SQLite before the first store opened (a tool, a test's own
            // connection, all closed by now): start it again with this memory.
            sqlite3_shutdown();
            rc = Configure(arena, pageCache, slotBytes);
        }
        arena.installed = rc == SQLITE_OK;
    });
    return Installed();
}

bool SqliteMemory::Installed() {
    return TheArena().installed;
}

SqliteMemory::Usage SqliteMemory::CurrentUsage() {
    Arena& arena = TheArena();
    std::lock_guard lock(arena.mutex);
    return {kArenaBytes, arena.used, arena.fallbackAllocations, arena.pageSlots};
}

}  // namespace engine
