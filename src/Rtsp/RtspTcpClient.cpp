#include "Rtsp/RtspTcpClient.h"

#include <array>

#include "Rtsp/RtspText.h"
#include "foundation/Log.h"

namespace VELKOR {
namespace {

constexpr size_t kShortestMessage = 14;

// The messages that a device may send as text: replies, and requests of its own.
constexpr std::array<std::string_view, 11> kTextStarts = {
    "RTSP/", "OPTIONS",  "GET_PARAMETER", "DESCRIBE", "SETUP", "PLAY",
    "PAUSE", "TEARDOWN", "SET_PARAMETER", "ANNOUNCE", "RECORD"};

bool StartsAsText(std::string_view text) {
    for (const std::string_view start : kTextStarts) {
        if (StartsWithIgnoreCase(text, start)) return true;
    }
    return false;
}

// Also true for the first bytes of a message whose rest has yet to come.
bool MayBeginMessage(std::string_view text) {
    if (text.front() == static_cast<char>(CRtspTcpClient::kInterleaveMark)) return true;
    for (const std::string_view start : kTextStarts) {
        if (text.size() < start.size() ? StartsWithIgnoreCase(start, text)
                                       : StartsWithIgnoreCase(text, start))
            return true;
    }
    return false;
}

// Room for a message that does not fit, made only as its bytes arrive: its length is the device's word, and
// a message of a few bytes may claim megabytes. False when memory is short.
bool MakeRoom(NET_TOOL::StreamBuffer& stream, size_t length) {
    if (length < stream.Capacity() || stream.Unread().size() < stream.Capacity()) return true;
    return stream.Resize(stream.Capacity() * 2);
}

}  // namespace

std::shared_ptr<CRtspTcpClient> CRtspTcpClient::Create(NET_TOOL::TPNetworkManager& manager) {
    return std::shared_ptr<CRtspTcpClient>(new CRtspTcpClient(manager));
}

void CRtspTcpClient::SetNotices(std::weak_ptr<IRtspConnectionOwner> owner) {
    std::scoped_lock lock(ownerMutex_);
    owner_ = std::move(owner);
}

std::shared_ptr<IRtspConnectionOwner> CRtspTcpClient::Owner() const {
    std::scoped_lock lock(ownerMutex_);
    return owner_.lock();
}

NET_TOOL::SendResult CRtspTcpClient::SendText(std::string_view text) { return Send(0, AsBytes(text)); }

bool CRtspTcpClient::Heartbeat(std::string_view keepAlive) {
    return TPTCPClient::Heartbeat(AsBytes(keepAlive));
}

Bytes CRtspTcpClient::CutMessage(NET_TOOL::StreamBuffer& stream) {
    Bytes unread = stream.Unread();
    if (unread.size() < kShortestMessage) return {};

    if (!MayBeginMessage(AsText(unread))) {
        // A stray byte of the device, or the rest of a message that an overflow cut: nothing behind it would
        // ever be delivered, so the bytes up to where a message may begin go.
        size_t skipped = 1;
        while (skipped < unread.size() && !MayBeginMessage(AsText(unread.subspan(skipped)))) ++skipped;
        LOG_WARN("Skipped %zu bytes that begin no RTSP message", skipped);
        stream.Take(skipped);
        unread = stream.Unread();
        if (unread.size() < kShortestMessage) return {};
    }

    if (unread[0] == kInterleaveMark) {
        const size_t length = kInterleaveHeaderLength + LoadBigEndian<uint32_t>(&unread[2]);
        if (length >= kMaxPacketLength) {
            LOG_ERROR("RTSP Data is MAX_RTSP_DATA error!");
            stream.Clear();
            return {};
        }
        if (!MakeRoom(stream, length)) {
            LOG_ERROR("ResetPacketBuffSize is failed!");
            stream.Clear();
            return {};
        }
        return unread.size() < length ? Bytes() : stream.Take(length);
    }

    const std::string_view text = AsText(unread);
    if (!StartsAsText(text)) return {};
    const size_t headerEnd = text.find("\r\n\r\n");
    if (headerEnd == rtsp::npos) {
        LOG_ERROR("not found end_mark:\r\n\r\n");
        return {};
    }
    const std::string_view header = text.substr(0, headerEnd + 4);
    size_t length = header.size();
    if (const size_t at = rtsp::FindNoCase(header, "Content-Length"); at != rtsp::npos) {
        // A body that is negative or larger than any reply would never end the message, nor could it fit.
        const auto body = rtsp::ReadHeaderNumber<uint32_t>(header, at + 14);
        if (!body || *body >= kMaxPacketLength) {
            LOG_ERROR("Bad Content-Length in an RTSP message");
            stream.Clear();
            return {};
        }
        length += *body;
    }
    if (!MakeRoom(stream, length)) {
        stream.Clear();
        return {};
    }
    return unread.size() < length ? Bytes() : stream.Take(length);
}

void CRtspTcpClient::OnMessage(Bytes message) {
    if (const auto owner = Owner()) owner->OnRtspMessage(message);
}

void CRtspTcpClient::OnOverflow(const NET_TOOL::StreamBuffer& stream, size_t arriving) {
    LOG_INFO("==buffer not enough==>nLen:%zu, m_nWritePos-m_nReadPos:%zu, m_nBufSize:%zu", arriving,
             stream.Unread().size(), stream.Capacity());
}

void CRtspTcpClient::OnDisconnect() {
    if (const auto owner = Owner()) owner->OnDisconnect();
}

void CRtspTcpClient::OnReconnect() {
    if (const auto owner = Owner()) owner->Reconnect();
}

}  // namespace VELKOR
