// Plain blocking sockets on the loopback address, for the far end of the engine's connections. They share
// nothing with the engine, so that a fault there cannot hide itself.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "support/Wait.h"

namespace velkor_test {

inline constexpr int kPatienceMs = static_cast<int>(std::chrono::milliseconds(kPatience).count());

class Descriptor {
public:
    explicit Descriptor(int handle = -1) : handle_(handle) {}
    Descriptor(Descriptor&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Descriptor() {
        if (handle_ >= 0) close(handle_);
    }
    int get() const { return handle_; }

private:
    int handle_;
};

// "127.0.0.1" or "::1" with a port, as the system takes it.
struct LoopbackAddress {
    LoopbackAddress(const std::string& host, uint16_t port) {
        if (host.find(':') == std::string::npos) {
            auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
            v4 = {.sin_family = AF_INET, .sin_port = htons(port)};
            inet_pton(AF_INET, host.c_str(), &v4.sin_addr);
            length = sizeof v4;
        } else {
            auto& v6 = reinterpret_cast<sockaddr_in6&>(storage);
            v6 = {.sin6_family = AF_INET6, .sin6_port = htons(port)};
            inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr);
            length = sizeof v6;
        }
    }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
    int family() const { return storage.ss_family; }

    sockaddr_storage storage{};
    socklen_t length = 0;
};

// One accepted connection.
class Peer {
public:
    explicit Peer(Descriptor socket) : socket_(std::move(socket)) {}

    bool IsOpen() const { return socket_.get() >= 0; }

    // The port that the other end sends from.
    int RemotePort() const {
        sockaddr_storage remote{};
        socklen_t length = sizeof remote;
        getpeername(socket_.get(), reinterpret_cast<sockaddr*>(&remote), &length);
        return ntohs(reinterpret_cast<sockaddr_in&>(remote).sin_port);
    }

    void Write(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t sent = send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return;
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
    }

    // Exactly `size` bytes, or fewer when the stream ends or patience runs out.
    std::string Read(size_t size) const {
        std::string bytes;
        char buffer[65536];
        while (bytes.size() < size && Readable()) {
            const ssize_t got = recv(socket_.get(), buffer, std::min(sizeof buffer, size - bytes.size()), 0);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        return bytes;
    }

    // Reads to the end of the stream, and tells how it ended: 0 for an orderly close, the system's error
    // for a reset, -1 when patience runs out.
    int ReadEnd() const {
        char buffer[65536];
        while (Readable()) {
            const ssize_t got = recv(socket_.get(), buffer, sizeof buffer, 0);
            if (got <= 0) return got == 0 ? 0 : errno;
        }
        return -1;
    }

    // Once the other end has acknowledged every byte written, which it then holds.
    [[nodiscard]] bool AwaitAcknowledged() const {
        return WaitUntil([this] {
            int unacknowledged = 0;
            return ioctl(socket_.get(), SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
        });
    }

    // The other end sees a reset.
    void Reset() {
        const linger now{.l_onoff = 1, .l_linger = 0};
        setsockopt(socket_.get(), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        socket_ = Descriptor();
    }
    void Close() { socket_ = Descriptor(); }

private:
    bool Readable() const {
        pollfd wanted{.fd = socket_.get(), .events = POLLIN};
        return poll(&wanted, 1, kPatienceMs) == 1;
    }

    Descriptor socket_;
};

// A listening socket on a free port, or on `port`. With `backlog` 0 and Fill, connects to it hang unanswered.
class Listener {
public:
    explicit Listener(const std::string& host = "127.0.0.1", int backlog = 16, uint16_t port = 0)
        : host_(host), socket_(socket(LoopbackAddress(host, 0).family(), SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const LoopbackAddress at(host, port);
        listening_ = bind(socket_.get(), at.get(), at.length) == 0 && listen(socket_.get(), backlog) == 0;
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&bound), &length);
        port_ = ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
    }

    const std::string& Host() const { return host_; }
    int Port() const { return port_; }
    // False when the port was taken.
    bool IsListening() const { return listening_; }

    // The next connection; closed when none comes.
    Peer Accept() const {
        pollfd wanted{.fd = socket_.get(), .events = POLLIN};
        if (poll(&wanted, 1, kPatienceMs) != 1) return Peer(Descriptor());
        return Peer(Descriptor(accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC)));
    }

    // Takes up the one place that a backlog of 0 leaves, so that the next connect is never answered.
    void Fill() {
        filler_ = Descriptor(socket(LoopbackAddress(host_, 0).family(), SOCK_STREAM | SOCK_CLOEXEC, 0));
        const LoopbackAddress to(host_, static_cast<uint16_t>(port_));
        connect(filler_.get(), to.get(), to.length);
    }

private:
    std::string host_;
    Descriptor socket_;
    Descriptor filler_;
    int port_ = 0;
    bool listening_ = false;
};

// A port on which nothing listens, reserved for as long as this lives, so that connects to it are refused.
class ClosedPort {
public:
    explicit ClosedPort(const std::string& host = "127.0.0.1", uint16_t port = 0)
        : socket_(socket(LoopbackAddress(host, 0).family(), SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const LoopbackAddress at(host, port);
        held_ = bind(socket_.get(), at.get(), at.length) == 0;
        sockaddr_in6 bound{};
        socklen_t length = sizeof bound;
        getsockname(socket_.get(), reinterpret_cast<sockaddr*>(&bound), &length);
        port_ = ntohs(bound.sin6_port);  // where both families keep it
    }
    int Port() const { return port_; }
    // False when the port was taken.
    bool IsHeld() const { return held_; }

private:
    Descriptor socket_;
    int port_ = 0;
    bool held_ = false;
};

// A port that was free a moment ago.
inline int FreePort(const std::string& host) {
    const Listener probe(host);
    return probe.Port();
}

// Whether this process has a connect to `port` of this machine that the peer has yet to answer.
inline bool HasUnansweredConnect(int port) {
    constexpr const char* kSynSent = "02";
    char remote[16];
    snprintf(remote, sizeof remote, ":%04X", port);
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream lines(table);
        std::string number, local, peer, state;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            if (!(fields >> number >> local >> peer >> state)) continue;
            if (peer.ends_with(remote) && state == kSynSent) return true;
        }
    }
    return false;
}

}  // namespace velkor_test
