#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velkor_test {

// A UDP socket on 127.0.0.1, or another loopback address of either family, that keeps every datagram that it
// receives, on a thread of its own. It sends to the loopback address of its family.
class UdpEndpoint {
public:
    struct Datagram {
        std::string bytes;
        uint16_t fromPort = 0;
    };

    // On a free port, or on `port`, of a loopback address; throws std::runtime_error when it cannot be had.
    explicit UdpEndpoint(uint16_t port = 0, const char* host = "127.0.0.1");
    ~UdpEndpoint();
    UdpEndpoint(const UdpEndpoint&) = delete;
    UdpEndpoint& operator=(const UdpEndpoint&) = delete;

    uint16_t Port() const { return port_; }
    void SendTo(uint16_t port, const std::string& bytes);

    // Waits until `count` have arrived; false when patience runs out.
    bool WaitFor(size_t count);
    std::vector<Datagram> Received();

    // A port such that it and the next one were both free just now.
    static uint16_t FreePortPair();

private:
    void Run();

    const std::string host_;
    int socket_ = -1;
    uint16_t port_ = 0;
    std::mutex mutex_;  // guards received_
    std::condition_variable arrived_;
    std::vector<Datagram> received_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

}  // namespace velkor_test
