// The polled steps of the TCP client: keep-alive, silence and connecting without blocking.
#include <utility>

#include "IOCP/TPTCPClient.h"
#include "foundation/Log.h"

namespace NET_TOOL {
namespace {

constexpr int kOrdinaryCookie = 0;

// True also for what has never happened.
bool HasElapsed(std::optional<uint32_t> since, std::chrono::milliseconds span) {
    return !since || std::chrono::milliseconds(GetCachedTickCount() - *since) > span;
}

}  // namespace

bool TPTCPClient::ConnectStep(std::string_view host, int port) {
    std::scoped_lock lock(mutex_);
    if (connected_) return true;
    if (!host.empty()) remote_ = {std::string(host), port};
    return AdvanceConnect(kConnectStepRetryMs) == Progress::kConnected;
}

TPTCPClient::Progress TPTCPClient::AdvanceConnect(uint32_t retryMs) {
    if (channel_) return Progress::kWaiting;  // the loss of the last connection has yet to be reported
    if (!multiplexer_) return Progress::kNoSocket;

    if (socket_) {
        const platform::ConnectOutcome outcome = socket_->AwaitConnect({});
        if (outcome == platform::ConnectOutcome::kConnected) {
            return Establish() ? Progress::kConnected : Progress::kWaiting;
        }
        const bool givenUp =
            outcome == platform::ConnectOutcome::kFailed || HasElapsed(addressTick_, addressShare_);
        // The last address of an attempt waits for the attempt's end.
        if (givenUp && !untried_.empty()) return ConnectNextAddress(retryMs);
    }

    if (!lookup_) {
        if (!HasElapsed(attemptTick_, std::chrono::milliseconds(retryMs))) return Progress::kWaiting;
        socket_.reset();
        // Afresh for each attempt: a device that comes back may have a new address.
        lookup_ = multiplexer_->Resolver().Resolve(remote_.host, remote_.port);
    }
    if (!lookup_->IsDone()) return Progress::kWaiting;

    const auto found = std::exchange(lookup_, nullptr)->Addresses();
    untried_.assign(found.begin(), found.end());
    attemptTick_ = GetCachedTickCount();
    return ConnectNextAddress(retryMs);
}

TPTCPClient::Progress TPTCPClient::ConnectNextAddress(uint32_t retryMs) {
    bool started = false;
    while (!untried_.empty()) {
        socket_.reset();
        const IPAddress peer = untried_.front();
        untried_.pop_front();
        if (!StartConnect(peer)) continue;  // say, a family that this machine has no sockets of
        started = true;
        addressTick_ = GetCachedTickCount();
        const auto spent = std::chrono::milliseconds(addressTick_ - *attemptTick_);
        addressShare_ = ShareOf(std::chrono::milliseconds(retryMs) - spent, untried_.size() + 1);

        const platform::ConnectOutcome outcome = socket_->AwaitConnect({});
        if (outcome == platform::ConnectOutcome::kConnected) {
            return Establish() ? Progress::kConnected : Progress::kWaiting;
        }
        if (outcome == platform::ConnectOutcome::kPending) return Progress::kWaiting;
    }
    return started ? Progress::kWaiting : Progress::kNoSocket;
}

bool TPTCPClient::Heartbeat() { return Step(nullptr); }

bool TPTCPClient::Heartbeat(Bytes keepAlive) { return Step(&keepAlive); }

bool TPTCPClient::Step(const Bytes* keepAlive) {
    const auto self = shared_from_this();  // a notice may drop the last other reference
    std::unique_lock lock(mutex_);
    const bool madeSocket = Advance(keepAlive);
    lock.unlock();
    // Also runs a notice that was raised where no listener call may be made, such as in Send.
    calls_.RunPosted();
    return madeSocket;
}

bool TPTCPClient::Advance(const Bytes* keepAlive) {
    if (connected_ && heartbeatEnabled_ && IsSilent()) {
        LOG_ERROR("Heartbeat failed, second:%d", static_cast<int>(heartbeatTimeout_.count()));
        Lose();
    } else if (connected_) {
        KeepAlive(keepAlive ? kOrdinaryCookie : kPriorityCookie, keepAlive ? *keepAlive : heartbeatPacket_);
    } else if (autoReconnect_) {
        const Progress progress = AdvanceConnect(kReconnectRetryMs);
        if (progress == Progress::kNoSocket) {
            LOG_ERROR("Failed to create tcp socket");
            attemptTick_.reset();
            return false;
        }
        // A connection that its user never hears of is of no use.
        if (progress == Progress::kConnected && listener_ &&
            !PostNotice([this] { listener_->OnReconnect(); })) {
            ReleaseEnvironment();
        }
    }
    return true;
}

void TPTCPClient::KeepAlive(int cookie, Bytes packet) {
    if (!HasElapsed(keepAliveTick_, heartbeatInterval_)) return;
    keepAliveTick_ = GetCachedTickCount();
    if (!packet.empty()) SendPacket(cookie, packet);
}

bool TPTCPClient::IsSilent() const { return HasElapsed(lastReceiveTick_, heartbeatTimeout_); }

bool TPTCPClient::CheckSilence() {
    std::scoped_lock lock(mutex_);
    if (connected_ && IsSilent()) ReleaseEnvironment();
    return !connected_;
}

void TPTCPClient::TouchReceiveTick() {
    std::scoped_lock lock(mutex_);
    lastReceiveTick_ = GetCachedTickCount();
}

bool TPTCPClient::SetHeartbeatPacket(Bytes packet, int intervalSeconds, int timeoutSeconds) {
    std::scoped_lock lock(mutex_);
    heartbeatInterval_ = std::chrono::seconds(intervalSeconds);
    heartbeatTimeout_ = std::chrono::seconds(timeoutSeconds);
    if (packet.empty()) {
        LOG_ERROR("P1:%p, P2:%zu", static_cast<const void*>(packet.data()), packet.size());
        return false;
    }
    heartbeatPacket_.assign(packet.begin(), packet.end());
    return true;
}

void TPTCPClient::SetHeartbeatInterval(int seconds) {
    std::scoped_lock lock(mutex_);
    heartbeatInterval_ = std::chrono::seconds(seconds);
}

void TPTCPClient::SetHeartbeatTimeout(int seconds) {
    std::scoped_lock lock(mutex_);
    heartbeatTimeout_ = std::chrono::seconds(seconds);
}

void TPTCPClient::SetHeartbeatEnabled(bool on) {
    std::scoped_lock lock(mutex_);
    heartbeatEnabled_ = on;
}

void TPTCPClient::SetAutoReconnect(bool on) {
    std::scoped_lock lock(mutex_);
    autoReconnect_ = on;
}

}  // namespace NET_TOOL
