#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "foundation/Bytes.h"

namespace NET_TOOL {

// Puts RTP packets back into the order of their sequence numbers. The wait for a missing packet is bounded by
// the number of packets behind it, not by a timer. Entries are recycled, so a steady stream allocates
// nothing. Has no lock of its own.
//
// 0 follows 65535 like any other number.
class RtpReorderQueue {
public:
    static constexpr size_t kMaxWaiting = 30;
    // After this many packets in a row that PopNext would drop, late or from before a wrap, the sender has
    // jumped: an outage longer than the window of numbers, or a restart with new ones. The queue then starts
    // over with the last of them. A stray comes alone or in a short burst among packets that the queue
    // keeps, so the patience is that for a lost packet: a jump loses fewer than 30 packets, under 0.6 s of
    // talk at 20 ms a packet, where the numbers alone would keep talk silent until they came round.
    static constexpr size_t kResyncRun = kMaxWaiting;

    enum class Placement { kDuplicate = -1, kInOrder = 0, kNewest = 1 };

    // Copies the packet, unless it repeats the newest. Other duplicates are dropped when their turn comes.
    // The end of a run of kResyncRun starts the queue over.
    Placement Insert(uint16_t sequence, VELKOR::Bytes packet);

    // The next packet in order, valid until the next Insert or Clear; nothing when it has not arrived. Drops
    // late packets. With kMaxWaiting packets behind a gap it gives the gap up, and the next call goes on
    // after it.
    std::optional<VELKOR::Bytes> PopNext();

    // The number that PopNext waits for, once a packet has come.
    uint16_t Expected() const { return expected_; }

    void Clear();

private:
    struct Entry {
        uint16_t sequence = 0;
        std::vector<uint8_t> packet;
    };

    void RecycleFront() { spare_.splice(spare_.begin(), entries_, entries_.begin()); }
    // As new, but for the spare entries.
    void StartOver();

    // Both hold numbers from the first Insert on. No number, 0 included, stands for "none yet".
    bool started_ = false;
    uint16_t newest_ = 0;
    uint16_t expected_ = 0;
    size_t outsideRun_ = 0;     // packets in a row that PopNext would drop
    std::list<Entry> entries_;  // oldest first
    std::list<Entry> spare_;
};

}  // namespace NET_TOOL
