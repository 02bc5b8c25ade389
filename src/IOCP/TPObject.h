#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "IOCP/CallSerializer.h"
#include "IOCP/IPAddress.h"
#include "IOCP/ITPListener.h"
#include "IOCP/SendQueue.h"
#include "IOCP/TPIOCPMultiplexer.h"
#include "IOCP/TPNetworkManager.h"
#include "foundation/Bytes.h"

namespace NET_TOOL {

// What the TCP and the UDP client share: addresses, options, the socket, the send queue and closing.
//
// A client must be owned through std::shared_ptr. The engine holds a reference while it calls the listener,
// so the destructor never runs during a call, but may run on a worker right after one. Every public operation
// is safe on any thread, also inside a listener call.
class TPObject : public std::enable_shared_from_this<TPObject>, public IOCPListener {
public:
    enum class Direction { kSend, kReceive };

    struct Endpoint {
        std::string host;
        int port = 0;
    };

    static constexpr int kDefaultBufferSize = 0x10000;
    static constexpr int kMaxBufferSize = 0x100000;
    static constexpr size_t kDefaultSendQueueLimit = 10000;
    static constexpr size_t kMaxSendQueueLimit = 0xFFFE;

    TPObject(const TPObject&) = delete;
    TPObject& operator=(const TPObject&) = delete;
    virtual ~TPObject();

    // Closes the socket at once and drops what is queued. On return no listener call is running on another
    // thread and none will start; so the caller must hold no lock that the listener needs, and two listeners
    // must not close each other's clients. The client can be opened again.
    virtual void Close();

    // The socket's addresses as numeric text; empty without a socket.
    std::string GetLocalIp() const;
    std::string GetPeerIp() const;

    // The local address that was asked for, with the port that was given or picked.
    Endpoint GetLocalAddress() const;

    // Where the next connect or open goes.
    void SetRemoteAddress(std::string_view host, int port);

    // The system's buffer for sockets made from now on; 0 leaves its default.
    bool SetBufferSize(Direction direction, int bytes);
    int GetBufferSize(Direction direction) const;

    // A packet is refused while more than `packets` wait, whatever their size.
    bool SetSendQueueLimit(size_t packets);

    // Gives a client that is not open a socket made elsewhere.
    void SetSocket(std::shared_ptr<platform::Socket> socket);

protected:
    // `listener` may be null. It must live until Close has returned, or be a part of the client.
    TPObject(TPNetworkManager& manager, ITPListener* listener);

    // These two may block on the resolver, and take mutex_ themselves. A name gives each of its addresses, in
    // the order of preference; a failure none.
    bool SetLocalAddress(std::string_view host, int port);
    std::vector<IPAddress> ResolvePeerAddresses(std::string_view host, int port);

    // For a listener that makes several deliveries in one OnData or OnProcess: false once the socket that
    // brought the data has been closed.
    bool IsReceiving() const { return open_ == receivingFrom_; }

    // Runs `deliver` in the listener's turn unless the channel was closed meanwhile.
    template <typename Deliver>
    void DeliverFrom(const CPerHandleData& channel, Deliver&& deliver) {
        calls_.Run([&] {
            receivingFrom_ = &channel;
            if (listener_ && IsReceiving()) deliver();
        });
    }

    // The operations from here on need mutex_.

    bool HasSocket() const { return socket_ || channel_; }
    std::shared_ptr<platform::Socket> GetSocket() const { return channel_ ? channel_->GetSocket() : socket_; }
    bool IsCurrent(const CPerHandleData& channel) const { return channel_.get() == &channel; }
    bool IsQueueFull() const { return sendQueue_.Waiting() > sendQueueLimit_; }

    // Makes socket_, bound and configured, in the family of `peer`.
    bool CreateSocket(platform::Transport transport, const IPAddress& peer);
    // Puts socket_ on the completion port and posts the first receive. A failure closes the socket.
    bool CreateEnvironment(size_t receiveSize);
    // Closes the socket and drops the queue. Raises no notice and waits for nobody.
    virtual void ReleaseEnvironment();

    // Queues a listener call for calls_.RunPosted or the next delivery. False, and logged, when memory is
    // short.
    template <typename Notice>
    bool PostNotice(Notice notice) noexcept {
        return VELKOR::RunGuarded("a network notice", [&] { calls_.Post(notice); });
    }

    // The cookie to queue a packet with: none when nobody wants to hear of it.
    std::optional<int> ReportedCookie(int cookie) const;
    // Ends the outstanding send and queues its notice if it succeeded.
    void CompleteSend(int error);

    const std::shared_ptr<TPIOCPMultiplexer> multiplexer_;  // null when the engine was not running
    ITPListener* const listener_;
    CallSerializer calls_;

    // Guards all below and the state of the derived client. Never held during a listener call or a wait.
    mutable std::mutex mutex_;
    Endpoint remote_;
    std::shared_ptr<platform::Socket> socket_;  // until it moves to channel_
    std::shared_ptr<CPerHandleData> channel_;
    SendQueue sendQueue_;
    size_t sendQueueLimit_ = kDefaultSendQueueLimit;

private:
    bool Bind(platform::Socket& socket, int family);

    Endpoint local_;
    IPAddress localAddress_;
    int pickedPort_ = 0;
    int sendBufferSize_ = kDefaultBufferSize;
    int receiveBufferSize_ = kDefaultBufferSize;

    std::atomic<const CPerHandleData*> open_ = nullptr;  // channel_, for reading without mutex_
    const CPerHandleData* receivingFrom_ = nullptr;      // belongs to whoever has the listener's turn
};

// The next port to try for a UDP socket that was given none: 10001 to 19999, then 10000, and round again.
uint16_t NextLocalPort();

// A copy of the tick count that is as fresh as its last update, which the library's clock makes every 5 ms,
// so that the links' polled steps do not each ask the system. 0 until the first update.
uint32_t GetCachedTickCount();
// One thread at a time: two updates that crossed could set the copy back, and a tick taken from it would then
// lie ahead of it, which reads as a wrap.
uint32_t UpdateCachedTickCount();

std::string FormatIPv4(std::span<const uint8_t, 4> address);

inline uint32_t ReadU32LE(std::span<const uint8_t, 4> bytes) {
    return VELKOR::LoadLittleEndian<uint32_t>(bytes.data());
}
inline void WriteU32LE(uint32_t value, std::span<uint8_t, 4> bytes) {
    VELKOR::StoreLittleEndian(bytes.data(), value);
}

}  // namespace NET_TOOL
