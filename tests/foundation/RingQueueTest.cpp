#include "foundation/RingQueue.h"

#include <memory>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace VELKOR {
namespace {

// Move-only, so that no value can be copied where it should move, and each owns memory that a leak shows.
using Value = std::unique_ptr<int>;

std::vector<int> TakeAll(RingQueue<Value>& queue) {
    std::vector<int> taken;
    for (; !queue.Empty(); queue.PopFront()) taken.push_back(*queue.Front());
    return taken;
}

TEST(RingQueueTest, KeepsTheOrderWhenItWrapsAndWhenItGrowsWrapped) {
    RingQueue<Value> queue;
    int next = 0;
    std::vector<int> taken;
    // Taking fewer than it puts moves the front along, so the block fills, and grows, with its values
    // wrapped round its end.
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 3; ++i) queue.PushBack(std::make_unique<int>(next++));
        for (int i = 0; i < 2; ++i, queue.PopFront()) taken.push_back(*queue.Front());
    }
    EXPECT_EQ(queue.Size(), 40U);
    for (const int value : TakeAll(queue)) taken.push_back(value);
    std::vector<int> expected(static_cast<size_t>(next));
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(taken, expected);
}

TEST(RingQueueTest, TakingFreesNoSlotAndASwapTradesBlocks) {
    RingQueue<Value> queue;
    for (int i = 0; i < 20; ++i) queue.PushBack(std::make_unique<int>(i));
    const size_t capacity = queue.Capacity();
    TakeAll(queue);
    EXPECT_EQ(queue.Capacity(), capacity);

    queue.PushBack(std::make_unique<int>(7));
    RingQueue<Value> other;
    other.Swap(queue);
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Capacity(), 0U);
    EXPECT_EQ(TakeAll(other), std::vector<int>{7});
}

}  // namespace
}  // namespace VELKOR
