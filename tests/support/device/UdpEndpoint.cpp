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

sockaddr_in Loopback(uint16_t port, const char* host = "127.0.0.1") {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, host, &address.sin_addr);
    return address;
}

int BoundSocket(uint16_t port, uint16_t& bound, const char* host = "127.0.0.1") {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(port, host);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    bound = ntohs(address.sin_port);
    return fd;
}

}  // namespace

UdpEndpoint::UdpEndpoint(uint16_t port, const char* host) {
    socket_ = BoundSocket(port, port_, host);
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
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t got = recvfrom(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0) continue;
        std::scoped_lock lock(mutex_);
        received_.push_back({buffer.substr(0, static_cast<size_t>(got)), ntohs(from.sin_port)});
        arrived_.notify_all();
    }
}

void UdpEndpoint::SendTo(uint16_t port, const std::string& bytes) {
    const sockaddr_in to = Loopback(port);
    if (sendto(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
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
