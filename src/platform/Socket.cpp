#include "platform/Socket.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>

namespace platform {
namespace {

template <typename Value>
bool SetOption(int handle, int level, int name, Value value) {
    return setsockopt(handle, level, name, &value, sizeof value) == 0;
}

const sockaddr* NativeOf(const SocketAddress& address) {
    return static_cast<const sockaddr*>(address.Native());
}
socklen_t LengthOf(const SocketAddress& address) { return static_cast<socklen_t>(address.Length()); }

SocketAddress QueryAddress(int handle, int (*query)(int, sockaddr*, socklen_t*)) {
    SocketAddress address;
    socklen_t length = SocketAddress::kCapacity;
    return query(handle, static_cast<sockaddr*>(address.Native()), &length) == 0 ? address : SocketAddress();
}

template <typename Call>
Transfer Attempt(Call call) {
    for (;;) {
        const ssize_t size = call();
        if (size >= 0) return {.size = static_cast<size_t>(size)};
        if (errno == EAGAIN) return {.wouldBlock = true};
        if (errno != EINTR) return {.error = errno};
    }
}

std::shared_ptr<Socket> Own(int handle, Transport transport) {
    if (handle < 0) return nullptr;
    try {
        return std::make_shared<Socket>(handle, transport);
    } catch (const std::bad_alloc&) {
        close(handle);
        errno = ENOMEM;
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<Socket> Socket::Create(int family, Transport transport) {
    const int type = transport == Transport::kTcp ? SOCK_STREAM : SOCK_DGRAM;
    return Own(socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0), transport);
}

std::shared_ptr<Socket> Socket::Adopt(Handle handle) {
    const int flags = fcntl(handle, F_GETFL);
    if (flags < 0) return nullptr;
    fcntl(handle, F_SETFL, flags | O_NONBLOCK);
    fcntl(handle, F_SETFD, FD_CLOEXEC);
    return Own(handle, Transport::kTcp);
}

int Socket::LastError() { return errno; }

Socket::~Socket() { close(handle_); }

bool Socket::SetReuseAddress() { return SetOption(handle_, SOL_SOCKET, SO_REUSEADDR, 1); }
bool Socket::SetDualStack() { return SetOption(handle_, IPPROTO_IPV6, IPV6_V6ONLY, 0); }
bool Socket::SetNoDelay(bool on) { return SetOption(handle_, IPPROTO_TCP, TCP_NODELAY, int{on}); }
bool Socket::SetResetOnClose(bool on) { return SetOption(handle_, SOL_SOCKET, SO_LINGER, linger{on, 0}); }
bool Socket::SetReceiveBufferSize(int bytes) { return SetOption(handle_, SOL_SOCKET, SO_RCVBUF, bytes); }
bool Socket::SetSendBufferSize(int bytes) { return SetOption(handle_, SOL_SOCKET, SO_SNDBUF, bytes); }

bool Socket::Bind(const SocketAddress& address) {
    return bind(handle_, NativeOf(address), LengthOf(address)) == 0;
}

void Socket::StartConnect(const SocketAddress& address) {
    // Linux would take the any-address for this machine.
    if (!address.IsAny()) static_cast<void>(connect(handle_, NativeOf(address), LengthOf(address)));
}

ConnectOutcome Socket::AwaitConnect(std::chrono::microseconds timeout) const {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    pollfd wanted{.fd = handle_, .events = POLLOUT};
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int ready = poll(&wanted, 1, static_cast<int>(std::clamp<int64_t>(left, 0, INT_MAX)));
        if (ready > 0) break;
        if (ready == 0) return ConnectOutcome::kPending;
        if (errno != EINTR) return ConnectOutcome::kFailed;
    }
    // A failed socket is writable too, and its error can be read only once; having a peer is what lasts. A
    // connect to a closed port of this machine may be given that same port, and then reaches itself.
    const SocketAddress peer = PeerAddress();
    const SocketAddress local = LocalAddress();
    const bool reached = !peer.Empty() && !(peer.SameHost(local) && peer.Port() == local.Port());
    return reached ? ConnectOutcome::kConnected : ConnectOutcome::kFailed;
}

void Socket::Shutdown() { shutdown(handle_, SHUT_RDWR); }

SocketAddress Socket::LocalAddress() const { return QueryAddress(handle_, getsockname); }
SocketAddress Socket::PeerAddress() const { return QueryAddress(handle_, getpeername); }

bool Socket::HasUnsentBytes() const {
    int unsent = 0;
    return ioctl(handle_, SIOCOUTQNSD, &unsent) == 0 && unsent > 0;
}

Transfer Socket::Send(std::span<const uint8_t> data, const SocketAddress& to) {
    return Attempt([&] {
        return sendto(handle_, data.data(), data.size(), MSG_NOSIGNAL, to.Empty() ? nullptr : NativeOf(to),
                      LengthOf(to));
    });
}

Transfer Socket::Receive(std::span<uint8_t> buffer, SocketAddress& from) {
    return Attempt([&] {
        if (IsStream()) return recv(handle_, buffer.data(), buffer.size(), 0);
        socklen_t length = SocketAddress::kCapacity;
        return recvfrom(handle_, buffer.data(), buffer.size(), 0, static_cast<sockaddr*>(from.Native()),
                        &length);
    });
}

}  // namespace platform
