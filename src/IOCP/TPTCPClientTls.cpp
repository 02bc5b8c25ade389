// The TLS mode of the TCP client. Records are made and queued under one hold of mutex_, so they leave in the
// order in which they were made; the peer would take any other for an attack.
#include <cerrno>

#include "IOCP/OpensslData.h"
#include "IOCP/TPTCPClient.h"
#include "foundation/Log.h"

namespace NET_TOOL {
namespace {

constexpr const char* kWhere = "the TLS mode";

}  // namespace

void TPTCPClient::SetSSL(bool on) {
    std::scoped_lock lock(mutex_);
    if (tls_ && !on) ReleaseEnvironment();
    tlsOn_ = on;
}

bool TPTCPClient::TryConnectSSL(int timeoutMs) {
    LOG_INFO("TryConnectSSL");
    std::unique_lock lock(mutex_);
    if (!tlsOn_ || !connected_) return false;
    const uint64_t releases = releases_;

    if (!tls_) {
        tls_ = OpensslData::Create(remote_.host);
        // The first read writes the hello.
        if (!tls_ || !tls_->Read() || EnqueueRecords(std::nullopt) != SendResult::kOk) {
            LOG_ERROR("send openssl client hello err");
            ReleaseEnvironment();
            return false;
        }
    }
    const bool ended = handshakeEnded_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                                [&] { return releases_ != releases || IsTlsConnected(); });
    if (ended && releases_ == releases) {
        LOG_INFO("set_EVENT_CONNECTED");
        return true;
    }
    // The error number of the system when time is up; the handshake's own failure is logged where it failed.
    LOG_ERROR("Wait for openssl HANDSHAKING err:%d", ended ? kTlsFailure : ETIMEDOUT);
    if (!ended) ReleaseEnvironment();
    return false;
}

bool TPTCPClient::IsTlsConnected() const { return tls_ && tls_->IsConnected(); }

bool TPTCPClient::IsHandshaking() const { return tls_ && !tls_->IsConnected(); }

SendResult TPTCPClient::EnqueueEncrypted(Bytes packet, std::optional<int> cookie) {
    if (tls_->Write(packet)) return EnqueueRecords(cookie);
    FailSend(kTlsFailure);
    return SendResult::kFailed;
}

SendResult TPTCPClient::EnqueueRecords(std::optional<int> cookie) {
    std::optional<SendResult> result;
    VELKOR::RunGuarded(kWhere, [&] {
        if (const auto records = tls_->TakeRecords()) {
            result = records->empty() ? SendResult::kOk : Enqueue(*records, {.cookie = cookie});
        }
    });
    // No later record could be read after one that is lost.
    if (!result) FailSend(kTlsFailure);
    return result.value_or(SendResult::kFailed);
}

void TPTCPClient::DeliverRecords(const CPerHandleData& channel, Bytes records) {
    std::unique_lock lock(mutex_);
    if (!IsCurrent(channel)) return;
    // The plaintext lies in the state, which a Close during its delivery lets go of.
    const auto tls = tls_;

    // Bytes that come before the hello are nobody's that we trust.
    const bool taken = tls && tls->Feed(records);
    while (taken) {
        const bool wasConnected = tls->IsConnected();
        const std::optional<Bytes> plaintext = tls->Read();
        if (connected_) EnqueueRecords(std::nullopt);  // an alert, too
        if (!plaintext) break;
        if (tls->IsConnected() != wasConnected) handshakeEnded_.notify_all();
        if (plaintext->empty()) return;

        lock.unlock();
        Deliver(channel, *plaintext);
        lock.lock();
        if (!IsCurrent(channel)) return;
    }
    Lose();
    lock.unlock();
    calls_.RunPosted();
}

void TPTCPClient::ClearTls() {
    if (!tls_) return;
    LOG_INFO("Clear Openssl Data");
    tls_.reset();
    handshakeEnded_.notify_all();
}

}  // namespace NET_TOOL
