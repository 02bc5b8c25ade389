#pragma once

#include <string_view>
#include <vector>

#include "IOCP/TPObject.h"

namespace NET_TOOL {

// A UDP socket with a send queue. Its listener gets OnDatagram, then OnProcess, for every datagram that is
// not empty, whoever sent it. See TPObject for ownership, threads and Close.
class TPUDPClient : public TPObject {
public:
    TPUDPClient(TPNetworkManager& manager, ITPListener* listener) : TPObject(manager, listener) {}

    // Opens the socket, on a port from NextLocalPort unless a local one was given. `host` and `port` are
    // where SendToRemote sends. Blocks only to resolve a host name. Fails when the local port is taken or the
    // client is open.
    [[nodiscard]] bool Open(std::string_view host, int port);
    // An empty local host means any address, a local port of 0 the next free one.
    [[nodiscard]] bool OpenFrom(std::string_view localHost, int localPort, std::string_view host, int port);
    // Open, with the remote end looked up already: towards the first of `peers` that a socket can be made
    // for, on an IPv6 socket when any of them is IPv6, which takes datagrams from all of them. Never blocks.
    [[nodiscard]] bool OpenTowards(const std::vector<IPAddress>& peers);

    // Where SendToRemote sends; empty while closed.
    IPAddress GetRemote() const;
    // SendToRemote sends to `host` from now on, at the same port.
    void SetRemoteHost(const IPAddress& host);

    // True when the datagram has left or waits its turn. False when it is empty or too large, the port is 0,
    // the queue is full, the client is closed or the socket refuses it. Only SendTo with a host name blocks.
    [[nodiscard]] bool SendToRemote(int cookie, Bytes datagram);
    [[nodiscard]] bool SendTo(int cookie, Bytes datagram, std::string_view host, int port);

private:
    bool OnReceiveComplete(CPerHandleData& channel, Bytes data,
                           const platform::SocketAddress& from) noexcept final;
    void OnStreamEnd(CPerHandleData&, int) noexcept final {}
    void OnSendComplete(CPerHandleData& channel, int error) noexcept final;

    // Needs mutex_.
    bool Enqueue(int cookie, Bytes datagram, const IPAddress& to);

    IPAddress peer_;  // guarded by mutex_
};

}  // namespace NET_TOOL
