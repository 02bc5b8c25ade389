#include "core/Net/TcpSocket.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/Net/MessageHeader.h"
#include "foundation/Log.h"

namespace VELKOR {
namespace {

constexpr int kRequestCookie = 0;

bool IsLegacyAnswer(Bytes frame) { return frame.front() == kLegacyAnswerTag && !HasMagic(frame); }

}  // namespace

std::shared_ptr<CTcpSocket> CTcpSocket::Create(NET_TOOL::TPNetworkManager& manager, int streamBufferSize) {
    if (streamBufferSize <= 0) return nullptr;
    std::shared_ptr<CTcpSocket> link;
    RunGuarded("the creation of a link", [&] { link = std::make_shared<CTcpSocket>(manager); });
    // A buffer that cannot hold every valid frame would lose replies.
    const size_t capacity = std::max(static_cast<size_t>(streamBufferSize), kFrameSizeLimit);
    return link && link->AllocStreamBuffer(capacity) ? link : nullptr;
}

void CTcpSocket::SetCallbacks(LinkCallbacks callbacks) {
    auto replacement = std::make_shared<const LinkCallbacks>(std::move(callbacks));
    std::scoped_lock lock(linkMutex_);
    callbacks_.swap(replacement);
}

std::shared_ptr<const LinkCallbacks> CTcpSocket::Callbacks() const {
    std::scoped_lock lock(linkMutex_);
    return callbacks_;
}

bool CTcpSocket::Send(Bytes packet) {
    return TPTCPClient::Send(kRequestCookie, packet) == NET_TOOL::SendResult::kOk;
}

void CTcpSocket::Close() {
    TPMessageClient::Close();
    WakeCaptureWaits();
}

Bytes CTcpSocket::SplitQzipFrame(NET_TOOL::StreamBuffer& stream) {
    const Bytes unread = stream.Unread();
    if (unread.size() < kHeaderSize) return {};
    if (IsLegacyAnswer(unread)) return stream.Take(kHeaderSize);

    const uint32_t chunkLength = ReadHeader(unread).chunkLength;
    if (chunkLength >= kFrameSizeLimit - kHeaderSize) {
        LOG_ERROR("Corrupt stream: a chunk of %u bytes is announced, %zu bytes are dropped", chunkLength,
                  unread.size());
        stream.Clear();
        return {};
    }
    const size_t frameSize = kHeaderSize + chunkLength;
    return unread.size() < frameSize ? Bytes() : stream.Take(frameSize);
}

void CTcpSocket::OnMessage(Bytes frame) {
    const auto callbacks = Callbacks();
    if (callbacks->traffic) callbacks->traffic(frame);
    // Routed before it is captured: a login answer carries the request id of its step, which an ordinary
    // request may carry too, and the reader that the capture wakes sends such a request at once.
    if (callbacks->dispatch && IsReceiving()) callbacks->dispatch(frame);
    CaptureReply(frame);
}

void CTcpSocket::OnConnectionStart() {
    TPMessageClient::OnConnectionStart();
    ClearCapture();
}

void CTcpSocket::OnDisconnect() {
    WakeCaptureWaits();
    if (const auto callbacks = Callbacks(); callbacks->disconnect) callbacks->disconnect();
}

void CTcpSocket::OnReconnect() {
    if (const auto callbacks = Callbacks(); callbacks->reconnect) callbacks->reconnect();
}

void CTcpSocket::CaptureReply(Bytes frame) {
    Bytes reply = frame;
    if (!IsLegacyAnswer(frame)) {
        const auto packet = ParsePacket(frame);
        if (!packet || packet->body.size() >= kCaptureSizeLimit) return;
        reply = packet->body;
    }
    std::scoped_lock lock(linkMutex_);
    capture_ = AsText(reply);
    captured_ = true;
    captureChanged_.notify_all();
}

void CTcpSocket::ClearCapture() {
    std::scoped_lock lock(linkMutex_);
    captured_ = false;
}

std::optional<std::string> CTcpSocket::TakeCapture(int waitMs) {
    std::unique_lock lock(linkMutex_);
    if (waitMs > 0) {
        captureChanged_.wait_for(lock, std::chrono::milliseconds(waitMs),
                                 [this] { return captured_ || !IsConnected(); });
    }
    if (!std::exchange(captured_, false)) return std::nullopt;
    return capture_;
}

void CTcpSocket::WakeCaptureWaits() {
    std::scoped_lock lock(linkMutex_);
    captureChanged_.notify_all();
}

std::shared_ptr<CTcpSocket> CreateTcpSocket(const ConnectParam& param) {
    if (!param.networkManager) return nullptr;
    auto link = CTcpSocket::Create(*param.networkManager, param.streamBufferSize);
    for (int attempt = 0; link && attempt < param.connectAttempts; ++attempt) {
        if (link->Connect(param.address, param.port, param.connectTimeoutMs)) return link;
    }
    return nullptr;
}

}  // namespace VELKOR
