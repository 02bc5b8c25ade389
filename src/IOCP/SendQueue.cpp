#include "IOCP/SendQueue.h"

#include <utility>

namespace NET_TOOL {

int SendQueue::Send(CPerHandleData& channel, VELKOR::Bytes packet, const Options& options) {
    if (IsIdle()) return Post(channel, packet, options);
    waiting_.insert(options.first ? waiting_.begin() : waiting_.end(),
                    {{packet.begin(), packet.end()}, options});
    return 0;
}

std::optional<int> SendQueue::Complete() {
    outstanding_ = false;
    return std::exchange(outstandingCookie_, std::nullopt);
}

int SendQueue::SendWaiting(CPerHandleData& channel) {
    while (IsIdle() && !waiting_.empty()) {
        const int error = Post(channel, waiting_.front().packet, waiting_.front().options);
        waiting_.pop_front();
        if (error != 0) return error;
    }
    return 0;
}

int SendQueue::Post(CPerHandleData& channel, VELKOR::Bytes packet, const Options& options) {
    const platform::SendOutcome outcome = channel.PostSend(packet, options.to, options.cookie.has_value());
    outstanding_ = outcome.pending;
    outstandingCookie_ = options.cookie;
    return outcome.error;
}

}  // namespace NET_TOOL
