// The TCP connection of one RTSP client. It carries the client's requests and cuts what comes back into
// messages of two kinds: RTSP texts, and media packets interleaved behind a 6-byte header.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>

#include "IOCP/TPMessageClient.h"

namespace VELKOR {

// Where a connection reports. The calls never overlap, and a message's bytes are valid during its call only.
class IRtspConnectionOwner {
public:
    virtual void OnRtspMessage(Bytes message) = 0;
    virtual void OnDisconnect() = 0;
    // The heartbeat step has made a new connection, which has delivered nothing yet.
    virtual void Reconnect() = 0;

protected:
    ~IRtspConnectionOwner() = default;
};

class CRtspTcpClient final : public NET_TOOL::TPMessageClient {
public:
    // An interleaved packet announces its length in 4 bytes; one this long or longer is no media packet.
    static constexpr size_t kMaxPacketLength = 0xF00000;
    static constexpr size_t kInterleaveHeaderLength = 6;
    // The first byte of an interleaved packet; any other begins a text message.
    static constexpr uint8_t kInterleaveMark = '$';

    static std::shared_ptr<CRtspTcpClient> Create(NET_TOOL::TPNetworkManager& manager);

    // The owner is not kept alive, except during a call to it.
    void SetNotices(std::weak_ptr<IRtspConnectionOwner> owner);

    // The packet buffer; false when the size is 0, there is one already, or memory runs out.
    [[nodiscard]] bool CreateRecvBuf(size_t size) { return AllocStreamBuffer(size); }
    [[nodiscard]] bool ConnectHost(std::string_view host, int port, int timeoutMs) {
        return Connect(host, port, timeoutMs);
    }
    NET_TOOL::SendResult SendText(std::string_view text);
    bool IsOnline() const { return IsConnected(); }

    // The keep-alive step: sends `keepAlive` when the interval has passed, declares the connection lost after
    // a silence, and makes a new one while auto-reconnect is on. False when no socket could be had for that.
    bool Heartbeat(std::string_view keepAlive);

    // The cut itself, for the tests.
    static Bytes CutMessage(NET_TOOL::StreamBuffer& stream);

private:
    explicit CRtspTcpClient(NET_TOOL::TPNetworkManager& manager) : TPMessageClient(manager) {}

    Bytes NextMessage(NET_TOOL::StreamBuffer& stream) override { return CutMessage(stream); }
    void OnMessage(Bytes message) override;
    void OnOverflow(const NET_TOOL::StreamBuffer& stream, size_t arriving) override;
    void OnDisconnect() override;
    void OnReconnect() override;

    std::shared_ptr<IRtspConnectionOwner> Owner() const;

    mutable std::mutex ownerMutex_;  // guards owner_
    std::weak_ptr<IRtspConnectionOwner> owner_;
};

}  // namespace VELKOR
