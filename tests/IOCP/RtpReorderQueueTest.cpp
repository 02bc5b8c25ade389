#include "IOCP/RtpReorderQueue.h"

#include <algorithm>
#include <optional>
#include <random>

#include <gmock/gmock.h>

namespace velkor_test {
namespace {

using NET_TOOL::RtpReorderQueue;
using Placement = RtpReorderQueue::Placement;
using testing::ElementsAreArray;
using testing::Lt;
using testing::Optional;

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

std::vector<uint16_t> Interleave(const std::vector<uint16_t>& first, const std::vector<uint16_t>& second) {
    std::vector<uint16_t> numbers;
    for (size_t i = 0; i < first.size(); ++i) numbers.insert(numbers.end(), {first[i], second.at(i)});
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
                    Case{"GapAwaitedWhileFewWait", Join({9}, Range(12, 40)), {9}},
                    Case{"AStrayFromBeforeAWrapIsDropped", Join(Range(1, 20), Join({20000}, Range(21, 40))),
                         Range(1, 40)},
                    // One short of the run that would start the queue over.
                    Case{"ALateBurstIsDropped", Join(Range(1, 50), Join(Range(20, 48), Range(51, 60))),
                         Range(1, 60)},
                    Case{"StraysAmongKeptPacketsMakeNoRun", Interleave(Range(1, 100), Range(20001, 20100)),
                         Range(1, 100)}),
    [](const auto& test) { return test.param.name; });

// A sender that runs up to `last` and then, after an outage or a restart, goes on from `first`: how many of
// its new packets are lost before the queue hands them out again, in order; nothing when talk stays silent.
std::optional<size_t> LostInAJump(uint16_t last, uint16_t first) {
    RtpReorderQueue queue;
    for (auto number = static_cast<uint16_t>(last - 9);; ++number) {
        queue.Insert(number, PacketOf(number));
        PopAll(queue);
        if (number == last) break;
    }
    std::vector<uint16_t> sent;
    std::vector<uint16_t> popped;
    for (size_t i = 0; i < 2 * RtpReorderQueue::kResyncRun; ++i) {
        sent.push_back(static_cast<uint16_t>(first + i));
        queue.Insert(sent.back(), PacketOf(sent.back()));
        for (const uint16_t number : PopAll(queue)) popped.push_back(number);
    }
    if (popped.empty()) return std::nullopt;
    const auto resumed = std::find(sent.begin(), sent.end(), popped.front());
    if (resumed == sent.end() || !std::equal(resumed, sent.end(), popped.begin(), popped.end()))
        return std::nullopt;
    return static_cast<size_t>(resumed - sent.begin());
}

TEST(RtpReorderQueue, TalkResumesSoonAfterALongOutage) {
    for (const int gap : {8192, 30000, 65000}) {
        // The window of numbers lies differently around the wrap from each of these.
        for (const uint16_t last : {100, 30000, 60000}) {
            SCOPED_TRACE(testing::Message() << "gap " << gap << " after " << last);
            EXPECT_THAT(LostInAJump(last, static_cast<uint16_t>(last + gap)),
                        Optional(Lt(RtpReorderQueue::kResyncRun)));
        }
    }
}

TEST(RtpReorderQueue, TalkResumesSoonAfterTheSenderRestartsWithNewNumbers) {
    std::mt19937 random(16);
    std::uniform_int_distribution<int> number(0, 65535);
    for (int restart = 0; restart < 200; ++restart) {
        const auto last = static_cast<uint16_t>(number(random));
        const auto first = static_cast<uint16_t>(number(random));
        SCOPED_TRACE(testing::Message() << "from " << last << " to " << first);
        EXPECT_THAT(LostInAJump(last, first), Optional(Lt(RtpReorderQueue::kResyncRun)));
    }
}

// A stray is stale whichever side of the window its number lies on: one far below the stream, amid it or
// from before a jump, must never come out, not even when the stream's numbers come round to its own.
TEST(RtpReorderQueue, AStrayFarBelowTheStreamIsDroppedForGood) {
    constexpr uint8_t kStray = 1;
    struct Stray {
        std::vector<uint16_t> before;  // a first run of the sender's, before it jumps to 40000
        uint16_t number;
    };
    for (const Stray& stray : {Stray{{}, 1'000}, Stray{Range(1'000, 1'039), 1'040}}) {
        SCOPED_TRACE(testing::Message() << "stray " << stray.number);
        RtpReorderQueue queue;
        std::vector<std::vector<uint8_t>> popped;
        const auto insert = [&](uint16_t sequence, uint8_t copy) {
            queue.Insert(sequence, PacketOf(sequence, copy));
            for (uint16_t expected = queue.Expected();; expected = queue.Expected()) {
                if (const auto packet = queue.PopNext()) {
                    popped.emplace_back(packet->begin(), packet->end());
                } else if (queue.Expected() == expected) {
                    break;
                }
            }
        };
        for (const uint16_t number : stray.before) insert(number, 0);
        for (uint32_t number = 40'000; number != 40'000 + 65'536U; ++number) {
            if (number == 40'040) insert(stray.number, kStray);
            insert(static_cast<uint16_t>(number), 0);
        }
        EXPECT_EQ(std::ranges::count_if(popped, [](const auto& packet) { return packet[2] == kStray; }), 0);
    }
}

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
