#pragma once

#include "IOCP/StreamBuffer.h"
#include "IOCP/TPTCPClient.h"

namespace NET_TOOL {

// A TCP client that is its own listener and cuts its stream into messages. A protocol supplies the cut and
// takes the messages, and overrides OnDisconnect and OnReconnect as it needs.
//
// The operations to override are listener calls (see ITPListener), so they need no lock among themselves.
// Each connection starts with an empty stream, and no message is delivered after Close, even if it had
// arrived.
class TPMessageClient : protected ITPListener, public TPTCPClient {
public:
    // To be called once, before connecting. False for a capacity of 0, a second call or a shortage of memory.
    [[nodiscard]] bool AllocStreamBuffer(size_t capacity);

protected:
    explicit TPMessageClient(TPNetworkManager& manager) : TPTCPClient(manager, this) {}

    // Takes the next whole message out of the stream; empty when there is none yet. May clear a corrupt
    // stream, and resize it for a message that would not fit.
    virtual Bytes NextMessage(StreamBuffer& stream) = 0;

    // The bytes lie in the stream and are valid for the length of the call.
    virtual void OnMessage(Bytes message) = 0;

    // The stream is full and holds no whole message. It is about to be discarded, with `arriving` further
    // bytes.
    virtual void OnOverflow(const StreamBuffer& /*stream*/, size_t /*arriving*/) {}

    // An override must call this one.
    void OnConnectionStart() override { stream_.Clear(); }

private:
    bool OnData(Bytes data) final;
    void OnProcess() final;

    StreamBuffer stream_;
};

}  // namespace NET_TOOL
