#pragma once

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velkor_test {

// Connections are numbered from 1 in the order of their arrival; a number is never used again.
using ConnectionId = int;

// A TCP server on the loopback address that serves all its connections from one thread. Every
// function may be called from any thread; one given a closed connection does nothing.
class LoopbackServer {
public:
    // Called on the server's thread with no lock held. No bytes mean that the peer has closed.
    using Receiver = std::function<void(ConnectionId, std::string_view bytes)>;

    // Port 0 takes any free port. Throws std::system_error when the address cannot be had.
    LoopbackServer(bool ipv6, uint16_t port, Receiver receiver);
    ~LoopbackServer();

    uint16_t Port() const { return port_; }
    std::vector<ConnectionId> Connections() const;
    int AcceptedCount() const;

    // While off, connecting is refused but the port stays reserved.
    void SetListening(bool listening);
    // While off, the peers' bytes pile up until their sends block.
    void SetReading(bool reading);

    // Queues what the socket does not take at once. With a `writeSize`, pauses after each piece of
    // that size so that the peer gets the pieces in separate reads.
    void Send(ConnectionId id, std::string_view bytes, size_t writeSize = 0);
    void Close(ConnectionId id, bool reset);

    // Runs `task` on the server's thread.
    void After(std::chrono::milliseconds delay, std::function<void()> task);

    // Returns once the receiver has had all that was sent before the call, or after a second if the
    // receiver blocks.
    void CatchUp();

private:
    using Clock = std::chrono::steady_clock;

    class Descriptor {
    public:
        Descriptor() = default;
        explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
        Descriptor& operator=(Descriptor&& other) noexcept;
        ~Descriptor();

        operator int() const { return descriptor_; }

    private:
        int descriptor_ = -1;
    };

    struct Connection {
        Descriptor socket;
        std::string unsent;
    };

    void Run();
    void Accept();
    void Serve(ConnectionId id, bool peerClosed);
    void Wake();
    void BindSocket(Descriptor& descriptor) const;
    void Watch(int descriptor, ConnectionId id, uint32_t events) const;
    static void Flush(Connection& connection);

    const Receiver receiver_;
    Descriptor poller_;
    Descriptor waker_;
    Descriptor reservation_;  // bound and never listening
    sockaddr_storage address_{};
    uint16_t port_ = 0;
    std::vector<char> readBuffer_;  // the server's thread only

    mutable std::mutex mutex_;  // guards the members below
    Descriptor listener_;
    std::map<ConnectionId, Connection> connections_;
    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    ConnectionId lastId_ = 0;
    bool reading_ = true;
    bool stopping_ = false;
    uint64_t catchUpsAsked_ = 0;
    uint64_t catchUpsDone_ = 0;
    std::condition_variable caughtUp_;

    std::thread thread_;
};

}  // namespace velkor_test
