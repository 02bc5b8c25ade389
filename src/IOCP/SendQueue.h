#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <vector>

#include "IOCP/TPIOCPMultiplexer.h"
#include "foundation/Bytes.h"

namespace NET_TOOL {

// The packets of one socket that have yet to leave: one outstanding on the port, the others waiting for it.
// Has no lock of its own.
class SendQueue {
public:
    struct Options {
        platform::SocketAddress to;  // of a datagram
        bool first = false;          // goes ahead of those that wait
        std::optional<int> cookie;   // set when the packet's completion is to be reported
    };

    bool IsIdle() const { return !outstanding_; }
    size_t Waiting() const { return waiting_.size(); }

    // Sends the packet now if it is its turn, and copies only what has to wait. Answers the system's error
    // number, 0 when the packet has left or waits.
    int Send(CPerHandleData& channel, VELKOR::Bytes packet, const Options& options);

    // The outstanding packet has ended. Answers its cookie; SendWaiting must follow.
    std::optional<int> Complete();

    // Sends until a packet is outstanding or none waits. A packet that fails is dropped and ends the call
    // with its error number.
    int SendWaiting(CPerHandleData& channel);

    void Clear() { *this = {}; }

private:
    struct SendItem {
        std::vector<uint8_t> packet;
        Options options;
    };

    int Post(CPerHandleData& channel, VELKOR::Bytes packet, const Options& options);

    bool outstanding_ = false;
    std::optional<int> outstandingCookie_;
    std::list<SendItem> waiting_;
};

}  // namespace NET_TOOL
