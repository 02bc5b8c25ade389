#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "IOCP/TPMessageClient.h"
#include "foundation/Bytes.h"

namespace VELKOR {

// Any may be empty. They are listener calls: see NET_TOOL::ITPListener for their threads and what they may
// do. The link owns them, so they must not own the link or its owner.
struct LinkCallbacks {
    std::function<void()> disconnect;
    std::function<void()> reconnect;
    // Every frame with its header, in this order: traffic, dispatch, the capture. A frame has at least
    // kHeaderSize bytes; its magic and its other lengths are unchecked.
    std::function<void(Bytes frame)> dispatch;
    std::function<void(Bytes frame)> traffic;
};

// The link to a device: a TCP connection that is cut into the frames of the device protocol.
//
// Connect, ConnectStep, Heartbeat, IsConnected, Disconnect, Close, CloseAfterSending, SetAutoReconnect,
// SetHeartbeatEnabled, GetLocalIp and GetPeerIp are those of NET_TOOL::TPTCPClient.
class CTcpSocket final : public NET_TOOL::TPMessageClient {
public:
    // A frame announced with this size or more marks the stream as corrupt.
    static constexpr size_t kFrameSizeLimit = 51200;
    // A body of this size or more is not captured.
    static constexpr size_t kCaptureSizeLimit = 512;

    // A link that is not connected yet. Null when `streamBufferSize` is not positive or memory is short.
    static std::shared_ptr<CTcpSocket> Create(NET_TOOL::TPNetworkManager& manager, int streamBufferSize);

    explicit CTcpSocket(NET_TOOL::TPNetworkManager& manager) : TPMessageClient(manager) {}

    // Does not wait for a callback that is running; Close does.
    void SetCallbacks(LinkCallbacks callbacks);

    // Never blocks. False when the packet was neither sent nor queued.
    bool Send(Bytes packet);

    // The packet that Heartbeat sends, how often, and the silence after which the link counts as lost.
    bool SetHeartbeat(Bytes packet, int intervalSeconds, int timeoutSeconds) {
        return SetHeartbeatPacket(packet, intervalSeconds, timeoutSeconds);
    }

    // Makes the next ConnectStep start afresh.
    void RenewSocket() { Disconnect(); }

    // The capture is how the login steps read their answers: the link keeps the body of the latest small
    // frame, whatever it answers (a legacy answer whole). Clear it, send, then take it.
    void ClearCapture();
    // Takes the capture, waiting at most `waitMs` for one; 0 only looks. The wait also ends when the link is
    // lost or closed. An answer that came just before the loss is still handed out.
    std::optional<std::string> TakeCapture(int waitMs);

    void Close() override;

    // The cut itself, for the tests.
    static Bytes SplitQzipFrame(NET_TOOL::StreamBuffer& stream);

private:
    Bytes NextMessage(NET_TOOL::StreamBuffer& stream) override { return SplitQzipFrame(stream); }
    void OnMessage(Bytes frame) override;
    void OnConnectionStart() override;
    void OnDisconnect() override;
    void OnReconnect() override;

    std::shared_ptr<const LinkCallbacks> Callbacks() const;
    void CaptureReply(Bytes frame);
    void WakeCaptureWaits();

    mutable std::mutex linkMutex_;  // guards all below; taken before mutex_
    std::shared_ptr<const LinkCallbacks> callbacks_ = std::make_shared<LinkCallbacks>();
    std::condition_variable captureChanged_;
    std::string capture_;
    bool captured_ = false;
};

struct ConnectParam {
    std::string address;
    int port = 0;
    int streamBufferSize = 0;
    int connectTimeoutMs = 0;  // of each attempt, which the addresses of a host name share
    int connectAttempts = 0;
    bool unsupportedFeature = false;  // makes ConnectTcpSocket refuse
    NET_TOOL::TPNetworkManager* networkManager = nullptr;
};

// A connected link, or null when it cannot be made or every attempt fails. Blocks.
std::shared_ptr<CTcpSocket> CreateTcpSocket(const ConnectParam& param);

}  // namespace VELKOR
