#include "alarm_access/events/EventPushAssembler.h"

#include <algorithm>
#include <cstring>

#include "foundation/Log.h"

namespace VELKOR {

std::optional<Message> EventPushAssembler::Add(const Packet& packet) {
    const MessageHeader& header = packet.header;
    // A message begins with chunk 0, and each later chunk follows the one before. A chunk 0 that comes while
    // a message is partial begins the next message, which is not lost with the one before.
    if (int64_t{header.chunkIndex} - lastChunk_ != 1) {
        if (lastChunk_ >= 0 || header.chunkIndex != 0)
            LOG_WARN("Dropped an event push whose chunk %u came out of order", header.chunkIndex);
        Reset();
        if (header.chunkIndex != 0) return std::nullopt;
    }
    lastChunk_ = header.chunkIndex;
    if (packet.body.size() > kMaxEventPushSize - fill_) {
        LOG_WARN("Dropped an event push of more than %zu bytes", kMaxEventPushSize);
        Reset();
        return std::nullopt;
    }
    if (!packet.body.empty()) std::memcpy(buffer_.get() + fill_, packet.body.data(), packet.body.size());
    fill_ += packet.body.size();
    if (fill_ < header.TotalLength()) return std::nullopt;

    const auto total = static_cast<size_t>(header.TotalLength());
    const size_t jsonLength = std::min<size_t>(header.jsonLength, total);
    Reset();
    const Bytes whole(buffer_.get(), total);
    return Message{AsText(whole.first(jsonLength)), whole.subspan(jsonLength)};
}

}  // namespace VELKOR
