// The program's operator new and delete, which count for an AllocationCount. Each block carries a header
// before the memory that it hands out: where the block begins, its size, and which count counted it, so that
// a counted block leaves that count when it is deleted on any thread.
#include "support/AllocationCount.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "foundation/Thread.h"

namespace {

struct alignas(std::max_align_t) Header {
    void* block;
    size_t size;
    uint64_t count;  // the AllocationCount that counted it, or 0
};

std::atomic<bool> counting = false;
// Which AllocationCount counts now. A block that an earlier one counted leaves no mark on this one when it
// is freed, as a library thread may free it while this one counts.
std::atomic<uint64_t> currentCount = 0;
thread_local bool onCountingThread = false;
std::atomic<size_t> live = 0;
std::atomic<size_t> peak = 0;
std::atomic<size_t> total = 0;

bool Counts() {
    return counting.load(std::memory_order_relaxed) &&
           (onCountingThread || VELKOR::COSThread::IsLibraryThread());
}

void* Allocate(size_t size, size_t alignment) noexcept {
    alignment = std::max(alignment, alignof(Header));
    // The header lies right before the memory, which lies at the next multiple of the alignment.
    void* block = std::malloc(size + sizeof(Header) + alignment - alignof(Header));
    if (!block) return nullptr;
    const auto begin = reinterpret_cast<uintptr_t>(block) + sizeof(Header);
    auto* memory = reinterpret_cast<std::byte*>((begin + alignment - 1) / alignment * alignment);
    auto* header = reinterpret_cast<Header*>(memory) - 1;
    *header = {block, size, Counts() ? currentCount.load() : 0};
    if (header->count != 0) {
        total += size;
        const size_t now = live += size;
        for (size_t most = peak; now > most && !peak.compare_exchange_weak(most, now);) {
        }
    }
    return memory;
}

void* AllocateOrThrow(size_t size, size_t alignment) {
    void* memory = Allocate(size, alignment);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void Free(void* memory) noexcept {
    if (!memory) return;
    const Header* header = static_cast<Header*>(memory) - 1;
    if (header->count != 0 && header->count == currentCount.load()) live -= header->size;
    std::free(header->block);
}

constexpr size_t kPlain = alignof(std::max_align_t);

}  // namespace

namespace velkor_test {

AllocationCount::AllocationCount() {
    ++currentCount;
    live = peak = total = 0;
    onCountingThread = true;
    counting = true;
}

AllocationCount::~AllocationCount() {
    counting = false;
    onCountingThread = false;
}

size_t AllocationCount::Peak() const { return peak; }

size_t AllocationCount::Total() const { return total; }

}  // namespace velkor_test

void* operator new(size_t size) { return AllocateOrThrow(size, kPlain); }
void* operator new[](size_t size) { return AllocateOrThrow(size, kPlain); }
void* operator new(size_t size, std::align_val_t align) {
    return AllocateOrThrow(size, static_cast<size_t>(align));
}
void* operator new[](size_t size, std::align_val_t align) {
    return AllocateOrThrow(size, static_cast<size_t>(align));
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size, kPlain); }
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<size_t>(align));
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<size_t>(align));
}
void operator delete(void* memory) noexcept { Free(memory); }
void operator delete[](void* memory) noexcept { Free(memory); }
void operator delete(void* memory, size_t) noexcept { Free(memory); }
void operator delete[](void* memory, size_t) noexcept { Free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { Free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { Free(memory); }
void operator delete(void* memory, size_t, std::align_val_t) noexcept { Free(memory); }
void operator delete[](void* memory, size_t, std::align_val_t) noexcept { Free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Free(memory); }
