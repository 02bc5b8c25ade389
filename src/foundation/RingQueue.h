// A first-in, first-out queue in one block of memory.
#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace VELKOR {

// Taking from the front frees nothing, and putting at the back allocates only when the block is full, when
// it doubles. So a queue that one thread fills and another empties costs no memory traffic between the two
// per value, as a deque's, which frees a node on one thread that the other allocated, would.
template <class T>
class RingQueue {
    static_assert(std::is_nothrow_move_constructible_v<T>, "growing moves every value");

public:
    bool Empty() const { return size_ == 0; }
    size_t Size() const { return size_; }
    // The slots that the block holds, used or not.
    size_t Capacity() const { return slots_.size(); }

    // Not on an empty queue.
    T& Front() { return *slots_[head_]; }
    void PopFront() {
        slots_[head_].reset();
        head_ = Next(head_);
        --size_;
    }

    // The queue and the value are as they were if this throws, as it can only while the block is full.
    void PushBack(T&& value) {
        if (size_ == slots_.size()) Grow();
        slots_[(head_ + size_) % slots_.size()].emplace(std::move(value));
        ++size_;
    }

    void Swap(RingQueue& other) noexcept {
        slots_.swap(other.slots_);
        std::swap(head_, other.head_);
        std::swap(size_, other.size_);
    }

private:
    size_t Next(size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }

    void Grow() {
        std::vector<std::optional<T>> grown(slots_.empty() ? 16 : 2 * slots_.size());
        for (size_t i = 0, slot = head_; i < size_; ++i, slot = Next(slot))
            grown[i].emplace(std::move(*slots_[slot]));
        slots_.swap(grown);
        head_ = 0;
    }

    std::vector<std::optional<T>> slots_;
    size_t head_ = 0;  // of the oldest value
    size_t size_ = 0;
};

}  // namespace VELKOR
