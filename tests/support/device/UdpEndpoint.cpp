#include "support/device/UdpEndpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace velkor_test {
namespace {

// An address of `host`, an IPv4 or IPv6 literal.
struct Address {
    Address(const std::string& host, uint16_t port) {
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
    sockaddr* get() { return reinterpret_cast<sockaddr*>(&storage); }
    // Where both families keep it.
    uint16_t Port() const { return ntohs(reinterpret_cast<const sockaddr_in6&>(storage).sin6_port); }

    sockaddr_storage storage{};
    socklen_t length = 0;
};

int BoundSocket(uint16_t port, uint16_t& bound, const std::string& host = "127.0.0.1") {
    Address address(host, port);
    const int fd = socket(address.storage.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, address.get(), address.length) != 0 ||
        getsockname(fd, address.get(), &address.length) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    bound = address.Port();
    return fd;
}

}  // namespace

UdpEndpoint::UdpEndpoint(uint16_t port, const char* host) : host_(host) {
    socket_ = BoundSocket(port, port_, host_);
    if (socket_ < 0) throw std::runtime_error("no UDP port " + std::to_string(port));
    thread_ = std::thread([this] { Run(); });
}

UdpEndpoint::~UdpEndpoint() {
    stop_ = true;
    thread_.join();
    close(socket_);
}

void UdpEndpoint::Run() {
    std::string buffer(65536, '\0');
    for (;;) {
        pollfd poll{socket_, POLLIN, 0};
        // A shut-down datagram socket does not wake a poll everywhere, so it wakes to look at stop_.
        if (::poll(&poll, 1, 20) < 0 || stop_) return;
        if (!(poll.revents & POLLIN)) continue;
        Address from(host_, 0);
        from.length = sizeof from.storage;
        const ssize_t got =
            recvfrom(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT, from.get(), &from.length);
        if (got < 0) continue;
        std::scoped_lock lock(mutex_);
        received_.push_back({buffer.substr(0, static_cast<size_t>(got)), from.Port()});
        arrived_.notify_all();
    }
}

void UdpEndpoint::SendTo(uint16_t port, const std::string& bytes) {
    // To the loopback address of its own family, where the library listens.
    Address to(host_.find(':') == std::string::npos ? "127.0.0.1" : "::1", port);
    if (sendto(socket_, bytes.data(), bytes.size(), 0, to.get(), to.length) !=
        static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("a datagram was not sent");
    }
}

bool UdpEndpoint::WaitFor(size_t count) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(30), [&] { return received_.size() >= count; });
}

std::vector<UdpEndpoint::Datagram> UdpEndpoint::Received() {
    std::scoped_lock lock(mutex_);
    return received_;
}

uint16_t UdpEndpoint::FreePortPair() {
    for (int tries = 0; tries < 100; ++tries) {
        uint16_t first = 0, second = 0;
        const int a = BoundSocket(0, first);
        const int b = first < 65535 ? BoundSocket(first + 1, second) : -1;
        if (a >= 0) close(a);
        if (b >= 0) close(b);
        if (a >= 0 && b >= 0) return first;
    }
    throw std::runtime_error("no two free UDP ports in a row");
}

}  // namespace velkor_test
