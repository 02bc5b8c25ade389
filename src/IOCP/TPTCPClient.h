#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "IOCP/TPObject.h"

namespace NET_TOOL {

class OpensslData;

enum class SendResult {
    kOk = 1,  // has left, or waits its turn
    kFailed = -1,
    kNotConnected = -2,
    kQueueFull = -3,
};

// A TCP connection with a send queue, and the polled steps that keep it alive and bring it back. It runs no
// timer of its own: its keep-alive, silence and reconnect steps measure time by the cached tick
// (GetCachedTickCount), so they stand still while nobody refreshes it; a blocking connect waits by the
// system's clock. See TPObject for ownership and threads.
class TPTCPClient : public TPObject {
public:
    // A packet with this cookie goes ahead of those that wait and is never refused for a full queue.
    static constexpr int kPriorityCookie = -1;
    static constexpr int kDefaultConnectTimeoutMs = 1500;
    static constexpr int kDefaultFlushTimeoutMs = 500;
    // How long a polled connect attempt gets before a new one is made.
    static constexpr uint32_t kReconnectRetryMs = 2000;
    static constexpr uint32_t kConnectStepRetryMs = 3000;

    TPTCPClient(TPNetworkManager& manager, ITPListener* listener);
    ~TPTCPClient() override;

    // These two block while a host name is resolved and then for at most the time-out; Close ends that wait.
    // The addresses of a name are tried in turn, and share the time-out: each that does not answer has its
    // share of what is left. They fail when the client has a socket already.
    [[nodiscard]] bool Connect(std::string_view host, int port, int timeoutMs);
    [[nodiscard]] bool ConnectFrom(std::string_view localHost, int localPort, std::string_view host,
                                   int port);

    // Connects without ever blocking, not even for a host name: call it until it answers true. An empty host
    // means the stored address. Each attempt lasts kConnectStepRetryMs, which the addresses of a name share
    // as Connect's do. Raises no notice.
    [[nodiscard]] bool ConnectStep(std::string_view host, int port);

    // Takes over a connected socket, which is closed if that fails.
    [[nodiscard]] bool AttachSocket(platform::Socket::Handle handle, std::string_view host, int port);

    // Whether a connect under way has succeeded, waiting for at most the poll time-out (at first 0).
    bool PollConnect() const;
    bool SetPollTimeout(int seconds, int microseconds);

    bool IsConnected() const;

    // Never blocks or calls the listener. Tries the socket on this thread and queues a copy of what it does
    // not take; packets stay whole and in order. The queue's limit counts packets, so it holds some 300 MB in
    // packets of 32 KiB. A send that fails, now or later, ends the connection with a disconnect notice.
    SendResult Send(int cookie, Bytes packet);

    // Also switches auto-reconnect off. The peer sees a reset.
    void Close() override;

    // Close, once all that was sent has left this machine or the time is up; false in the latter case. Waits
    // only for a peer that has stopped reading, and needs no free worker.
    bool CloseAfterSending(int timeoutMs = kDefaultFlushTimeoutMs);

    // Drops the connection or the attempt under way, without a notice and without waiting for a listener
    // call. Auto-reconnect stays as it is.
    void Disconnect();

    // The keep-alive step, to be run about once a second. Never blocks.
    // - Connected: after a silence longer than the time-out, drops the connection with a disconnect notice;
    // else
    //   sends the stored packet with priority, at the first step and whenever the interval has passed.
    // - Not connected, auto-reconnect on: works on a new connection, an attempt of kReconnectRetryMs at a
    //   time, and announces it with a reconnect notice.
    // False when no socket could be made for that; the next step tries again.
    bool Heartbeat();
    // The same with `keepAlive`, as an ordinary packet, in place of the stored one.
    bool Heartbeat(Bytes keepAlive);

    // The times are stored even when the packet is empty, which answers false.
    bool SetHeartbeatPacket(Bytes packet, int intervalSeconds, int timeoutSeconds);
    void SetHeartbeatInterval(int seconds);  // at first 10
    void SetHeartbeatTimeout(int seconds);   // at first 60
    void SetHeartbeatEnabled(bool on);       // at first on; off, silence never ends the connection
    void SetAutoReconnect(bool on);          // at first off

    // Counts as a sign of life from the peer.
    void TouchReceiveTick();
    // Drops a connection that has been silent for too long, without a notice. True when the connection is
    // down.
    bool CheckSilence();

    // After switching off, one more receive is delivered. A new connection starts with reception on.
    bool EnableReceive(bool on);
    bool SetNoDelay(bool on);

    // In TLS mode nothing is sent or delivered on a connection until TryConnectSSL has succeeded on it.
    // Changing the mode ends a connection that has begun a handshake. Needs OpensslMgr::LoadLibraries.
    void SetSSL(bool on);
    // Shakes hands, and checks the certificate's chain and that it is for the host connected to. Blocks, and
    // needs a free worker. However the handshake fails (a certificate that does not check, bytes that are no
    // records, a peer that hangs up or stays silent until the time-out), it drops the connection without a
    // disconnect notice: false is the only report. A connection lost after success is reported as any other.
    [[nodiscard]] bool TryConnectSSL(int timeoutMs);

protected:
    // The most that one OnData brings. Must call nothing of the client.
    virtual size_t GetReceiveBufferSize() const { return TPIOCPMultiplexer::kReceiveBufferSize; }

    // A listener call before anything else of a new connection, however it was made.
    virtual void OnConnectionStart() {}

private:
    enum class Progress { kWaiting, kConnected, kNoSocket };

    // What one of `addresses` that have yet to be tried may take of the time left.
    template <class Duration>
    static Duration ShareOf(Duration left, size_t addresses) {
        return std::max(left, Duration::zero()) / static_cast<int64_t>(std::max<size_t>(addresses, 1));
    }

    static constexpr int kTlsFailure = -1;  // in place of an error number of the system

    bool OnReceiveComplete(CPerHandleData& channel, Bytes data,
                           const platform::SocketAddress&) noexcept final;
    void OnStreamEnd(CPerHandleData& channel, int error) noexcept final;
    void OnSendComplete(CPerHandleData& channel, int error) noexcept final;

    bool Step(const Bytes* keepAlive);
    bool Advance(const Bytes* keepAlive);  // needs mutex_
    void Deliver(const CPerHandleData& channel, Bytes data);
    void DeliverRecords(const CPerHandleData& channel, Bytes records);

    // These need mutex_.
    bool StartConnect(const IPAddress& peer);
    Progress AdvanceConnect(uint32_t retryMs);
    Progress ConnectNextAddress(uint32_t retryMs);
    bool Establish();
    void KeepAlive(int cookie, Bytes packet);
    bool IsSilent() const;
    SendResult SendPacket(int cookie, Bytes packet);
    SendResult Enqueue(Bytes bytes, const SendQueue::Options& options);
    void ContinueQueue(int error);
    bool HasSentAll();
    void FailSend(int error);
    // A receive that cannot be posted ends the connection, which would otherwise be lost unnoticed.
    bool PostReceive();
    void Lose();
    void ReleaseEnvironment() final;
    bool IsTlsConnected() const;
    bool IsHandshaking() const;
    SendResult EnqueueEncrypted(Bytes packet, std::optional<int> cookie);
    SendResult EnqueueRecords(std::optional<int> cookie);
    void ClearTls();

    // All guarded by mutex_.
    bool connected_ = false;  // false with channel_ set: a send has failed, and the last data is being read
    bool receiveEnabled_ = true;
    uint64_t releases_ = 0;  // tells a blocking call that the client was closed while it waited
    uint32_t lastReceiveTick_ = 0;

    bool autoReconnect_ = false;
    std::optional<uint32_t> attemptTick_;
    std::shared_ptr<NameResolver::Lookup> lookup_;
    std::deque<IPAddress> untried_;  // of the attempt under way
    uint32_t addressTick_ = 0;       // when the address being tried was
    std::chrono::milliseconds addressShare_{0};
    std::chrono::microseconds pollTimeout_{0};

    bool heartbeatEnabled_ = true;
    std::chrono::seconds heartbeatInterval_{10};
    std::chrono::seconds heartbeatTimeout_{60};
    std::vector<uint8_t> heartbeatPacket_;
    std::optional<uint32_t> keepAliveTick_;

    bool tlsOn_ = false;
    std::shared_ptr<OpensslData> tls_;  // from the start of a handshake to the end of its connection
    std::condition_variable handshakeEnded_;
};

}  // namespace NET_TOOL
