// Putting an event push that a device sent in several packets back together.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/Net/MessageHeader.h"
#include "core/Operate.h"

namespace VELKOR {

// A push beyond this, JSON and tail together, is not taken in.
inline constexpr size_t kMaxEventPushSize = 10'240;

// The packets of one subscription, taken one at a time on the thread of its link. The buffer is allocated
// once, so a packet costs no allocation. A message is empty, or partial from its chunk 0 on, and empty again
// once it is whole, when a chunk comes out of order, or when one would overflow the buffer.
class EventPushAssembler {
public:
    EventPushAssembler() : buffer_(std::make_unique<uint8_t[]>(kMaxEventPushSize)) {}

    // The whole message once its last chunk is in; it lies in the buffer and is valid until the next packet.
    // Nothing while chunks are due, or when the message is dropped, which is logged.
    std::optional<Message> Add(const Packet& packet);

    // Forgets a partial message.
    void Reset() {
        lastChunk_ = -1;
        fill_ = 0;
    }

private:
    std::unique_ptr<uint8_t[]> buffer_;
    size_t fill_ = 0;
    int64_t lastChunk_ = -1;  // -1 while no message is partial
};

}  // namespace VELKOR
