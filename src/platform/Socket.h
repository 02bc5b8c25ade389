#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/SocketAddress.h"

namespace platform {

enum class Transport { kTcp, kUdp };

// What one attempt to send or receive did.
struct Transfer {
    size_t size = 0;
    bool wouldBlock = false;
    int error = 0;  // the system's number, 0 for none
};

enum class ConnectOutcome { kConnected, kPending, kFailed };

// Owns a socket. It is non-blocking, is not inherited by programs that the host runs and raises no signal.
// Where an operation answers false or null, LastError() tells why.
class Socket {
public:
    using Handle = int;

    static std::shared_ptr<Socket> Create(int family, Transport transport);
    // Takes over a connected TCP socket.
    static std::shared_ptr<Socket> Adopt(Handle handle);
    static int LastError();

    Socket(Handle handle, Transport transport) : handle_(handle), transport_(transport) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket();

    Handle Native() const { return handle_; }
    bool IsStream() const { return transport_ == Transport::kTcp; }

    bool SetReuseAddress();
    bool SetDualStack();
    bool SetNoDelay(bool on);
    // On: closing resets the connection and drops what is unsent. Off: the system goes on delivering it.
    bool SetResetOnClose(bool on);
    bool SetReceiveBufferSize(int bytes);
    bool SetSendBufferSize(int bytes);

    bool Bind(const SocketAddress& address);
    // The outcome, even an immediate one, is for AwaitConnect to tell.
    void StartConnect(const SocketAddress& address);
    // Waits at most `timeout` for the connect to end; kFailed at once when it has failed or was never
    // started.
    ConnectOutcome AwaitConnect(std::chrono::microseconds timeout) const;
    bool AwaitConnected(std::chrono::microseconds timeout) const {
        return AwaitConnect(timeout) == ConnectOutcome::kConnected;
    }
    // Ends both directions and wakes whoever waits on the socket. What has arrived can still be read.
    void Shutdown();

    // Empty when the socket has none.
    SocketAddress LocalAddress() const;
    SocketAddress PeerAddress() const;
    // Whether the system holds bytes that it has yet to put on the wire.
    bool HasUnsentBytes() const;

    // `to` and `from` are for datagrams; on a stream they are empty.
    Transfer Send(std::span<const uint8_t> data, const SocketAddress& to);
    Transfer Receive(std::span<uint8_t> buffer, SocketAddress& from);

private:
    const Handle handle_;
    const Transport transport_;
};

}  // namespace platform
