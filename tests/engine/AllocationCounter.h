// Counts the heap allocations made while an instance lives. The counting operator new that it
// reads is defined once for the whole test program, in AllocationTest.cpp; test files that check
// a frame allocates nothing share it through this header.
#pragma once

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    long Count() const;
};
