#include "core/Operate.h"

#include <algorithm>

#include <velkor/errors.h>

#include "foundation/Log.h"

namespace VELKOR {
namespace {

// The interface reports lengths as 32-bit signed numbers.
constexpr uint64_t kMaxMessageLength = INT32_MAX;

Message Split(Bytes whole, size_t jsonLength) {
    return {AsText(whole.first(jsonLength)), whole.subspan(jsonLength)};
}

}  // namespace

int32_t FluxCounter::ReadFluxStat() {
    counting_ = false;
    return static_cast<int32_t>(std::min<uint64_t>(bytes_.exchange(0), INT32_MAX));
}

void COperateCommon::OnData(const Packet& packet) {
    AddFlux(kHeaderSize + packet.body.size());
    {
        std::scoped_lock lock(mutex_);
        if (status_) return;
        try {
            status_ = Append(packet);
            if (status_ == VK_OK && onReply_) onReply_(Reply());
        } catch (const std::bad_alloc&) {
            status_ = VK_ERROR_SYSTEM;
        }
        if (!status_) return;
    }
    ended_.notify_all();
}

std::optional<int> COperateCommon::Append(const Packet& packet) {
    const MessageHeader& header = packet.header;
    const uint64_t total = header.TotalLength();
    if (header.chunkIndex > INT32_MAX || total > kMaxMessageLength || total < header.chunkLength) {
        return VK_ERROR_BAD_REPLY;
    }
    if (header.chunkIndex == 0) {
        reply_.clear();
    } else if (!previous_) {
        return std::nullopt;  // the rest of some other message
    } else if (header.chunkIndex != previous_->chunkIndex + 1 || header.jsonLength != previous_->jsonLength ||
               header.binaryLength != previous_->binaryLength) {
        return VK_ERROR_BAD_REPLY;
    }
    if (reply_.size() + packet.body.size() > total) return VK_ERROR_BAD_REPLY;

    // The totals are only the device's word, so the buffer grows with what really arrives.
    reply_.insert(reply_.end(), packet.body.begin(), packet.body.end());
    previous_ = header;
    return reply_.size() == total ? std::optional<int>(VK_OK) : std::nullopt;
}

void COperateCommon::Close() {
    std::scoped_lock lock(mutex_);
    onReply_ = nullptr;
}

void COperateCommon::Abandon() {
    {
        std::scoped_lock lock(mutex_);
        if (status_) return;
        status_ = VK_ERROR_TIMEOUT;
    }
    ended_.notify_all();
}

int COperateCommon::Wait(int waitMs) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return status_.has_value(); });
    return status_.value_or(VK_ERROR_TIMEOUT);
}

Message COperateCommon::Reply() const { return Split(reply_, previous_->jsonLength); }

void COperateNotify::OnData(const Packet& packet, JsonView root) {
    AddFlux(kHeaderSize + packet.body.size());
    const uint64_t total = packet.header.TotalLength();
    // Bytes beyond the totals are as malformed as totals beyond the packet.
    if (packet.header.chunkIndex != 0 || total != packet.body.size()) {
        LOG_WARN("Dropped a push that is not one whole packet");
        return;
    }
    if (const auto pass = gate_.Enter()) handler_({Split(packet.body, packet.header.jsonLength), root});
}

}  // namespace VELKOR
