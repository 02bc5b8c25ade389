#include "IOCP/TPObject.h"

#include <utility>

#include "foundation/Log.h"
#include "platform/Clock.h"

namespace NET_TOOL {
namespace {

using platform::Socket;

constexpr uint32_t kFirstLocalPort = 10000;
constexpr uint32_t kLocalPortCount = 10000;

std::atomic<uint32_t> localPortsTaken = 0;
std::atomic<uint32_t> cachedTick = 0;

}  // namespace

TPObject::TPObject(TPNetworkManager& manager, ITPListener* listener)
    : multiplexer_(manager.GetMultiplexer()), listener_(listener) {}

TPObject::~TPObject() {
    if (channel_) channel_->Close();
}

void TPObject::Close() {
    {
        std::scoped_lock lock(mutex_);
        ReleaseEnvironment();
        calls_.Cancel();
    }
    calls_.AwaitOthers();
}

std::string TPObject::GetLocalIp() const {
    std::scoped_lock lock(mutex_);
    const auto socket = GetSocket();
    return socket ? IPAddress(socket->LocalAddress()).GetHostText() : "";
}

std::string TPObject::GetPeerIp() const {
    std::scoped_lock lock(mutex_);
    const auto socket = GetSocket();
    return socket ? IPAddress(socket->PeerAddress()).GetHostText() : "";
}

TPObject::Endpoint TPObject::GetLocalAddress() const {
    std::scoped_lock lock(mutex_);
    return {local_.host, local_.port != 0 ? local_.port : pickedPort_};
}

void TPObject::SetRemoteAddress(std::string_view host, int port) {
    std::scoped_lock lock(mutex_);
    remote_ = {std::string(host), port};
}

bool TPObject::SetBufferSize(Direction direction, int bytes) {
    if (bytes < 0 || bytes > kMaxBufferSize) {
        LOG_ERROR("Invalid socket syze");
        return false;
    }
    std::scoped_lock lock(mutex_);
    (direction == Direction::kSend ? sendBufferSize_ : receiveBufferSize_) = bytes;
    return true;
}

int TPObject::GetBufferSize(Direction direction) const {
    std::scoped_lock lock(mutex_);
    return direction == Direction::kSend ? sendBufferSize_ : receiveBufferSize_;
}

bool TPObject::SetSendQueueLimit(size_t packets) {
    if (packets == 0 || packets > kMaxSendQueueLimit) {
        LOG_ERROR("Invalid param");
        return false;
    }
    std::scoped_lock lock(mutex_);
    sendQueueLimit_ = packets;
    return true;
}

void TPObject::SetSocket(std::shared_ptr<Socket> socket) {
    std::scoped_lock lock(mutex_);
    if (!channel_) socket_ = std::move(socket);
}

bool TPObject::SetLocalAddress(std::string_view host, int port) {
    Endpoint local{std::string(host), port};
    IPAddress address;
    if (!IPAddress::tryParse(host, port, address)) {
        LOG_ERROR("IPAddress::tryParse failed, m_szLocalIp: %s", local.host.c_str());
        return false;
    }
    std::scoped_lock lock(mutex_);
    local_ = std::move(local);
    localAddress_ = address;
    return true;
}

std::vector<IPAddress> TPObject::ResolvePeerAddresses(std::string_view host, int port) {
    SetRemoteAddress(host, port);
    std::vector<IPAddress> peers = IPAddress::ResolveAll(host, port);
    if (peers.empty())
        LOG_ERROR("IPAddress::tryParse failed, ip:%s, port:%d", std::string(host).c_str(), port);
    return peers;
}

bool TPObject::CreateSocket(platform::Transport transport, const IPAddress& peer) {
    if (HasSocket() || !multiplexer_) {
        LOG_ERROR("Invalid param");
        return false;
    }
    auto socket = Socket::Create(peer.GetFamily(), transport);
    if (!socket) {
        LOG_ERROR("Invalid socket, err:%d", Socket::LastError());
        return false;
    }
    // With address reuse, two datagram sockets would share a port that is taken.
    if (socket->IsStream()) socket->SetReuseAddress();
    if (!Bind(*socket, peer.GetFamily())) {
        LOG_ERROR("Err bind socket, err:%d", Socket::LastError());
        return false;
    }
    socket->SetResetOnClose(true);
    if (receiveBufferSize_ > 0) socket->SetReceiveBufferSize(receiveBufferSize_);
    if (sendBufferSize_ > 0) socket->SetSendBufferSize(sendBufferSize_);
    socket_ = std::move(socket);
    return true;
}

bool TPObject::Bind(Socket& socket, int family) {
    auto address =
        local_.host.empty() ? platform::SocketAddress::Any(family, 0) : localAddress_.GetSockAddr();
    if (local_.port != 0) {
        if (address.Family() == platform::kFamilyIPv6) {
            socket.SetDualStack();
            address = address.WithAnyHost();
        }
        return socket.Bind(address.WithPort(static_cast<uint16_t>(local_.port)));
    }
    if (socket.IsStream()) return true;  // the connect picks its port
    // So that it takes IPv4 datagrams too, whatever the host's default.
    if (address.Family() == platform::kFamilyIPv6) socket.SetDualStack();

    for (uint32_t tries = 0; tries < kLocalPortCount; ++tries) {
        const uint16_t port = NextLocalPort();
        if (socket.Bind(address.WithPort(port))) {
            pickedPort_ = port;
            return true;
        }
    }
    return false;
}

bool TPObject::CreateEnvironment(size_t receiveSize) {
    auto socket = std::exchange(socket_, nullptr);
    if (receiveSize == 0) {
        LOG_ERROR("get receive buffer size error, nRecvBufSize=%d", 0);
        return false;
    }
    if (!multiplexer_) return false;
    channel_ = multiplexer_->AddSocket(std::move(socket), shared_from_this(), receiveSize);
    open_ = channel_.get();
    if (channel_ && channel_->PostReceive()) return true;
    LOG_ERROR("Receive to iocp error");
    ReleaseEnvironment();
    return false;
}

void TPObject::ReleaseEnvironment() {
    open_ = nullptr;
    if (channel_) channel_->Close();
    channel_.reset();
    // A connect may be waiting on it.
    if (socket_) socket_->Shutdown();
    socket_.reset();
    sendQueue_.Clear();
}

std::optional<int> TPObject::ReportedCookie(int cookie) const {
    return listener_ && listener_->WantsSentNotices() ? std::optional(cookie) : std::nullopt;
}

void TPObject::CompleteSend(int error) {
    const std::optional<int> cookie = sendQueue_.Complete();
    if (cookie && error == 0) PostNotice([this, cookie] { listener_->OnSent(*cookie); });
}

uint16_t NextLocalPort() {
    return static_cast<uint16_t>(kFirstLocalPort + ++localPortsTaken % kLocalPortCount);
}

uint32_t GetCachedTickCount() { return cachedTick.load(std::memory_order_relaxed); }

uint32_t UpdateCachedTickCount() {
    const uint32_t now = platform::TickCount();
    cachedTick.store(now, std::memory_order_relaxed);
    return now;
}

std::string FormatIPv4(std::span<const uint8_t, 4> address) {
    std::string text = std::to_string(address.front());
    for (const uint8_t part : address.subspan<1>()) text += '.' + std::to_string(part);
    return text;
}

}  // namespace NET_TOOL
