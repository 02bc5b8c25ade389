// Counting the bytes that a call makes the library allocate, for tests of what a reply may cost.
#pragma once

#include <cstddef>

namespace velkor_test {

// While one lives, every block that operator new hands out to the thread that made it, or to a thread of the
// library, is counted until it is deleted, on whatever thread. The operators that count are in
// AllocationCount.cpp, which only the program of the weight tests has. One at a time. What JsonCpp takes with
// malloc, the texts and names of a document, is not counted: it is about as long as the text that it holds.
class AllocationCount {
public:
    AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    ~AllocationCount();

    // The most bytes of counted blocks that were alive at once.
    size_t Peak() const;
    // All bytes of counted blocks.
    size_t Total() const;
};

}  // namespace velkor_test
