#include "IOCP/RtpReorderQueue.h"

#include <gmock/gmock.h>

namespace velkor_test {
namespace {

using NET_TOOL::RtpReorderQueue;
using Placement = RtpReorderQueue::Placement;
using testing::ElementsAreArray;

// Each packet carries its own number, so that what comes out shows which copy it was.
std::vector<uint8_t> PacketOf(uint16_t sequence, uint8_t copy = 0) {
    return {static_cast<uint8_t>(sequence >> 8), static_cast<uint8_t>(sequence), copy};
}

// Until nothing is ready: a call that gives a gap up returns nothing, and the next goes on after the gap.
std::vector<uint16_t> PopAll(RtpReorderQueue& queue) {
    std::vector<uint16_t> popped;
    for (uint16_t expected = queue.Expected();; expected = queue.Expected()) {
        if (const auto packet = queue.PopNext()) {
            popped.push_back(static_cast<uint16_t>((*packet)[0] << 8 | (*packet)[1]));
        } else if (queue.Expected() == expected) {
            return popped;
        }
    }
}

struct Case {
    const char* name;
    std::vector<uint16_t> inserted;
    std::vector<uint16_t> popped;
};

class ReorderCase : public testing::TestWithParam<Case> {};

TEST_P(ReorderCase, HandsOutInOrder) {
    RtpReorderQueue queue;
    std::vector<uint16_t> popped;
    for (const uint16_t sequence : GetParam().inserted) {
        queue.Insert(sequence, PacketOf(sequence));
        for (const uint16_t number : PopAll(queue)) popped.push_back(number);
    }
    EXPECT_THAT(popped, ElementsAreArray(GetParam().popped));
}

std::vector<uint16_t> Range(uint16_t first, uint16_t last) {
    std::vector<uint16_t> numbers;
    for (uint32_t number = first; number <= last; ++number) numbers.push_back(static_cast<uint16_t>(number));
    return numbers;
}

std::vector<uint16_t> Join(std::vector<uint16_t> first, const std::vector<uint16_t>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    RtpReorderQueue, ReorderCase,
    testing::Values(Case{"Swapped", {5, 7, 6, 8}, {5, 6, 7, 8}},
                    Case{"WrapGoesThroughZero", {65534, 65535, 0, 1}, {65534, 65535, 0, 1}},
                    Case{"SwappedAcrossTheWrap", {65534, 0, 65535, 1}, {65534, 65535, 0, 1}},
                    Case{"ZeroComesLate", {65535, 1, 2, 0, 3}, {65535, 0, 1, 2, 3}},
                    Case{"ZeroIsLost", Join({65535}, Range(1, 30)), Join({65535}, Range(1, 30))},
                    Case{"StartsAtZero", {0, 2, 1}, {0, 1, 2}},
                    Case{"DuplicateZero", {65535, 0, 0, 1}, {65535, 0, 1}},
                    Case{"LateIsDropped", {9, 10, 3, 11}, {9, 10, 11}},
                    Case{"DuplicateOfTheNewest", {1, 2, 2, 3}, {1, 2, 3}},
                    // 10 and 11 never come: with 30 waiting behind them, the gap is given up.
                    Case{"GapGivenUp", Join({9}, Range(12, 41)), Join({9}, Range(12, 41))},
                    Case{"GapAwaitedWhileFewWait", Join({9}, Range(12, 40)), {9}}),
    [](const auto& test) { return test.param.name; });

TEST(RtpReorderQueue, AnOlderDuplicateIsPoppedOnceAndTheNewestIsRefused) {
    RtpReorderQueue queue;
    EXPECT_EQ(queue.Insert(5, PacketOf(5)), Placement::kNewest);
    EXPECT_EQ(queue.Insert(7, PacketOf(7)), Placement::kNewest);
    EXPECT_EQ(queue.Insert(7, PacketOf(7, 1)), Placement::kDuplicate);
    EXPECT_EQ(queue.Insert(6, PacketOf(6)), Placement::kInOrder);
    EXPECT_EQ(queue.Insert(6, PacketOf(6, 1)), Placement::kInOrder);

    std::vector<std::vector<uint8_t>> popped;
    while (const auto packet = queue.PopNext()) popped.emplace_back(packet->begin(), packet->end());
    EXPECT_THAT(popped, ElementsAreArray({PacketOf(5), PacketOf(6, 1), PacketOf(7)}));
}

}  // namespace
}  // namespace velkor_test
