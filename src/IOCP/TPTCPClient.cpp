// Connecting, sending, receiving and closing. The keep-alive step is in TPTCPClientHeartbeat.cpp, the TLS
// mode in TPTCPClientTls.cpp.
#include "IOCP/TPTCPClient.h"

#include <thread>

#include "foundation/Log.h"

namespace NET_TOOL {
namespace {

// The system has no event for "all has left".
constexpr std::chrono::milliseconds kFlushPollInterval{1};

}  // namespace

TPTCPClient::TPTCPClient(TPNetworkManager& manager, ITPListener* listener) : TPObject(manager, listener) {}

TPTCPClient::~TPTCPClient() = default;

bool TPTCPClient::Connect(std::string_view host, int port, int timeoutMs) {
    std::unique_lock lock(mutex_);
    const uint64_t releases = releases_;
    lock.unlock();
    const std::vector<IPAddress> peers = ResolvePeerAddresses(host, port);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);

    lock.lock();
    if (peers.empty() || releases_ != releases || HasSocket()) {
        if (HasSocket()) LOG_ERROR("Invalid param");
        LOG_ERROR("Failed to create connection");
        return false;
    }
    bool started = false;
    for (size_t next = 0; next < peers.size() && releases_ == releases; ++next) {
        if (!StartConnect(peers[next])) continue;  // say, a family that this machine has no sockets of
        started = true;
        const auto socket = socket_;
        lock.unlock();
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now());
        const bool reached = socket->AwaitConnected(ShareOf(left, peers.size() - next));

        lock.lock();
        if (socket_ != socket) break;  // closed meanwhile
        if (reached) return Establish();
        socket_.reset();
    }
    if (!started) LOG_ERROR("Failed to create connection");
    if (releases_ == releases) ReleaseEnvironment();
    LOG_ERROR("Connect host failed, ip:%s", remote_.host.c_str());
    return false;
}

bool TPTCPClient::ConnectFrom(std::string_view localHost, int localPort, std::string_view host, int port) {
    return SetLocalAddress(localHost, localPort) && Connect(host, port, kDefaultConnectTimeoutMs);
}

bool TPTCPClient::AttachSocket(platform::Socket::Handle handle, std::string_view host, int port) {
    auto socket = platform::Socket::Adopt(handle);
    std::scoped_lock lock(mutex_);
    if (!socket || HasSocket()) return false;
    remote_ = {std::string(host), port};
    socket_ = std::move(socket);
    autoReconnect_ = false;
    heartbeatEnabled_ = true;
    return Establish();
}

bool TPTCPClient::PollConnect() const {
    std::unique_lock lock(mutex_);
    const auto socket = GetSocket();
    const auto timeout = pollTimeout_;
    lock.unlock();
    return socket && socket->AwaitConnected(timeout);
}

bool TPTCPClient::SetPollTimeout(int seconds, int microseconds) {
    if (seconds < 0 || microseconds < 0) {
        LOG_ERROR("Invalid param");
        return false;
    }
    std::scoped_lock lock(mutex_);
    pollTimeout_ = std::chrono::seconds(seconds) + std::chrono::microseconds(microseconds);
    return true;
}

bool TPTCPClient::IsConnected() const {
    std::scoped_lock lock(mutex_);
    return connected_;
}

bool TPTCPClient::StartConnect(const IPAddress& peer) {
    if (!CreateSocket(platform::Transport::kTcp, peer)) return false;
    socket_->StartConnect(peer.GetSockAddr());
    return true;
}

// Every completion begins by taking mutex_, so notices posted before it is released precede the first data.
bool TPTCPClient::Establish() {
    if (!CreateEnvironment(GetReceiveBufferSize())) {
        LOG_ERROR("Failed to create environment");
        return false;
    }
    if (!PostNotice([this] { OnConnectionStart(); })) {
        ReleaseEnvironment();
        return false;
    }
    connected_ = true;
    receiveEnabled_ = true;
    lastReceiveTick_ = GetCachedTickCount();
    return true;
}

SendResult TPTCPClient::Send(int cookie, Bytes packet) {
    std::scoped_lock lock(mutex_);
    return SendPacket(cookie, packet);
}

SendResult TPTCPClient::SendPacket(int cookie, Bytes packet) {
    if (packet.empty()) return SendResult::kFailed;
    if (!connected_ || (tlsOn_ && !IsTlsConnected())) {
        LOG_ERROR("Device is not online, ip:%s", remote_.host.c_str());
        return SendResult::kNotConnected;
    }
    const bool priority = cookie == kPriorityCookie;
    if (!priority && IsQueueFull()) {
        LOG_ERROR("Failed to send data, m_nSendQueueSize:%zu", sendQueueLimit_);
        return SendResult::kQueueFull;
    }
    const std::optional<int> reported = priority ? std::nullopt : ReportedCookie(cookie);
    return tlsOn_ ? EnqueueEncrypted(packet, reported)
                  : Enqueue(packet, {.first = priority, .cookie = reported});
}

SendResult TPTCPClient::Enqueue(Bytes bytes, const SendQueue::Options& options) {
    const int error = sendQueue_.Send(*channel_, bytes, options);
    if (error == 0) return SendResult::kOk;
    FailSend(error);
    return SendResult::kFailed;
}

void TPTCPClient::OnSendComplete(CPerHandleData& channel, int error) noexcept {
    {
        std::scoped_lock lock(mutex_);
        if (!IsCurrent(channel)) return;
        ContinueQueue(error);
    }
    calls_.RunPosted();
}

void TPTCPClient::ContinueQueue(int error) {
    CompleteSend(error);
    if (error == 0) error = sendQueue_.SendWaiting(*channel_);
    if (error != 0) FailSend(error);
}

// The peer's last words, such as a refusal, may still be unread. The receive path delivers them, finds the
// end of the stream and raises the notice.
void TPTCPClient::FailSend(int error) {
    LOG_ERROR("Failed to send data, ip:%s, err:%d", remote_.host.c_str(), error);
    connected_ = false;
    sendQueue_.Clear();
    if (const auto socket = GetSocket()) socket->Shutdown();
    receiveEnabled_ = true;
    PostReceive();
}

bool TPTCPClient::PostReceive() {
    if (channel_->PostReceive()) return true;
    LOG_ERROR("Receive to iocp error");
    Lose();
    return false;
}

bool TPTCPClient::OnReceiveComplete(CPerHandleData& channel, Bytes data,
                                    const platform::SocketAddress&) noexcept {
    std::unique_lock lock(mutex_);
    if (!IsCurrent(channel)) return false;
    lastReceiveTick_ = GetCachedTickCount();
    const bool encrypted = tlsOn_;
    lock.unlock();

    if (encrypted) {
        DeliverRecords(channel, data);
    } else {
        Deliver(channel, data);
    }

    lock.lock();
    if (!receiveEnabled_) LOG_INFO("NetWork Receive Enable close");
    return receiveEnabled_;
}

void TPTCPClient::Deliver(const CPerHandleData& channel, Bytes data) {
    DeliverFrom(channel, [&] {
        if (!listener_->OnData(data))
            LOG_ERROR("Message to long that sdk can not process over, len:%zu", data.size());
        if (IsReceiving()) listener_->OnProcess();
    });
}

void TPTCPClient::OnStreamEnd(CPerHandleData& channel, int error) noexcept {
    {
        std::scoped_lock lock(mutex_);
        if (!IsCurrent(channel)) return;
        LOG_ERROR("iocp disconnected by remote host or something:GetLastError:%d", error);
        Lose();
    }
    calls_.RunPosted();
}

void TPTCPClient::Lose() {
    LOG_ERROR("Disconnect, ip:%s, port is %d", remote_.host.c_str(), remote_.port);
    // TryConnectSSL's answer tells of a failed handshake, whichever way it ended.
    const bool handshaking = IsHandshaking();
    ReleaseEnvironment();
    if (listener_ && !handshaking) PostNotice([this] { listener_->OnDisconnect(); });
}

bool TPTCPClient::EnableReceive(bool on) {
    std::scoped_lock lock(mutex_);
    if (on == receiveEnabled_) return true;
    if (!connected_) {
        LOG_ERROR("Device is not online");
        return false;
    }
    LOG_INFO("TPTCPClient::EnableReceive :%d", on);
    receiveEnabled_ = on;
    return !on || PostReceive();
}

bool TPTCPClient::SetNoDelay(bool on) {
    std::scoped_lock lock(mutex_);
    if (const auto socket = GetSocket(); socket && socket->SetNoDelay(on)) return true;
    LOG_ERROR("Set tcp no delay err");
    return false;
}

void TPTCPClient::Close() {
    SetAutoReconnect(false);
    TPObject::Close();
}

bool TPTCPClient::CloseAfterSending(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(mutex_);
    autoReconnect_ = false;
    // No short last packet must wait for an acknowledgement.
    if (const auto socket = GetSocket()) socket->SetNoDelay(true);

    bool sentAll = false;
    while (connected_ && !(sentAll = HasSentAll()) && std::chrono::steady_clock::now() < deadline) {
        lock.unlock();
        std::this_thread::sleep_for(kFlushPollInterval);
        lock.lock();
    }
    // An orderly end, so that the system repeats what gets lost on the way.
    if (const auto socket = GetSocket(); socket && sentAll) socket->SetResetOnClose(false);
    lock.unlock();
    Close();
    return sentAll;
}

// Drives the queue itself, since the caller may be the only worker.
bool TPTCPClient::HasSentAll() {
    if (!sendQueue_.IsIdle()) {
        if (const auto outcome = channel_->ContinueSend(); !outcome.pending) ContinueQueue(outcome.error);
    }
    const auto socket = GetSocket();
    return connected_ && sendQueue_.IsIdle() && socket && !socket->HasUnsentBytes();
}

void TPTCPClient::Disconnect() {
    std::scoped_lock lock(mutex_);
    ReleaseEnvironment();
}

void TPTCPClient::ReleaseEnvironment() {
    TPObject::ReleaseEnvironment();
    connected_ = false;
    ++releases_;
    attemptTick_.reset();
    lookup_.reset();
    untried_.clear();
    ClearTls();
}

}  // namespace NET_TOOL
