// SQLite's memory, set up before its first connection: its page cache lives in one block of
// fixed page slots, and every other allocation it makes is served from free lists of a few size
// classes carved out of one arena. Once a game has run its first frames, its transactions reuse
// the blocks they freed, so a steady frame's save reaches neither malloc nor the page cache's
// growth. A block larger than the largest class, or one asked for when the arena is used up,
// comes from malloc and is counted.
#pragma once

#include <cstddef>

namespace engine {

class SqliteMemory {
public:
    struct Usage {
        size_t arenaBytes = 0;         // the arena's size
        size_t arenaUsed = 0;          // carved out of it so far (freed blocks stay in their list)
        long fallbackAllocations = 0;  // blocks that had to come from malloc
        int pageSlots = 0;             // page cache slots given to SQLite (0: its own cache)
    };

    // Installs the allocator and the page cache once per process, before any connection is
    // opened; later calls do nothing. False (with SQLite's own allocator left in place) when
    // SQLite refused the configuration.
    static bool Install();
    static bool Installed();
    static Usage CurrentUsage();
};

}  // namespace engine
