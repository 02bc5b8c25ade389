#pragma once

#include "IOCP/IPAddress.h"
#include "foundation/Bytes.h"

namespace NET_TOOL {

using VELKOR::Bytes;

// How a client reports to its user.
//
// The calls for one client never overlap and come in the order of their causes, so what only they touch needs
// no lock. No lock of the engine is held during a call: it may send, close the client and drop the last
// reference to it. An exception is logged and goes no further. Bytes are valid for the length of the call.
//
// Calls run on a worker. A notice that TPTCPClient::Heartbeat raises runs inside it, on its thread, unless
// another call is under way; it then follows that call on that call's thread.
class ITPListener {
public:
    // Bytes have arrived. False, which is logged, when they cannot be taken.
    virtual bool OnData(Bytes /*data*/) { return true; }

    // A datagram has arrived. It is never empty, and anyone may have sent it.
    virtual void OnDatagram(Bytes datagram, const IPAddress& /*sender*/) { OnData(datagram); }

    // Follows every OnData and OnDatagram, before the next receive.
    virtual void OnProcess() {}

    // The system has taken a whole packet. Each notice wakes a worker, so they come only to a listener that
    // asks for them; never for a packet that failed or was dropped, nor for a TCP priority packet.
    virtual bool WantsSentNotices() const { return false; }
    virtual void OnSent(int /*cookie*/) {}

    // The connection was lost: once per connection, after all its data. Not called for Close or Disconnect.
    virtual void OnDisconnect() {}

    // The heartbeat step has made a new connection. Comes before that connection's data.
    virtual void OnReconnect() {}

protected:
    ~ITPListener() = default;
};

}  // namespace NET_TOOL
