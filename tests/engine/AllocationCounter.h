// Counts the heap allocations made while an instance lives, at two levels: operator new, and
// malloc itself (C libraries such as SQLite and SDL allocate there; operator new does too). The
// counting functions are defined once for the whole test program, in AllocationTest.cpp; test
// files that check a frame allocates nothing share them through this header.
#pragma once

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    // Blocks from operator new.
    long Count() const;
    // Blocks from malloc, calloc, realloc and the aligned forms, whoever asked.
    long MallocCount() const;
    // False where malloc cannot be replaced (under the address sanitizer): MallocCount stays 0.
    static bool CountsMalloc();
};
