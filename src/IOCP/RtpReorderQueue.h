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

    enum class Placement { kDuplicate = -1, kInOrder = 0, kNewest = 1 };

    // Copies the packet, unless it repeats the newest. Other duplicates are dropped when their turn comes.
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

    // Both hold numbers from the first Insert on. No number, 0 included, stands for "none yet".
    bool started_ = false;
    uint16_t newest_ = 0;
    uint16_t expected_ = 0;
    std::list<Entry> entries_;  // oldest first
    std::list<Entry> spare_;
};

}  // namespace NET_TOOL
