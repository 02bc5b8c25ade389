#include "IOCP/TPUDPClient.h"

#include <algorithm>

#include "foundation/Log.h"

namespace NET_TOOL {
namespace {

// What fits a UDP packet over IPv4. Checked here because a datagram that waits cannot be refused any more.
constexpr size_t kMaxDatagramSize = 65507;

bool IsIPv6(const IPAddress& address) { return address.GetFamily() == platform::kFamilyIPv6; }

void LogSendError(int error) { LOG_ERROR("WSASendTo error, ret:%d, err:%d", -1, error); }

}  // namespace

bool TPUDPClient::Open(std::string_view host, int port) {
    return OpenTowards(ResolvePeerAddresses(host, port));
}

bool TPUDPClient::OpenTowards(const std::vector<IPAddress>& peers) {
    std::scoped_lock lock(mutex_);
    if (HasSocket()) {
        LOG_ERROR("Invalid param");
        return false;
    }
    // An IPv6 socket takes datagrams from IPv4 addresses too, so it is the first choice when any is IPv6: the
    // other end may send from any of them.
    std::vector<IPAddress> families(peers);
    std::stable_partition(families.begin(), families.end(),
                          [](const IPAddress& peer) { return IsIPv6(peer); });
    for (const IPAddress& family : families) {
        // The next may be of a family that this machine has sockets of.
        if (!CreateSocket(platform::Transport::kUdp, family)) continue;
        // The most preferred of those that it can send to.
        peer_ = *std::ranges::find_if(peers, [&](const IPAddress& peer) {
            return IsIPv6(family) || peer.GetFamily() == family.GetFamily();
        });
        return CreateEnvironment(TPIOCPMultiplexer::kReceiveBufferSize);
    }
    return false;
}

IPAddress TPUDPClient::GetRemote() const {
    std::scoped_lock lock(mutex_);
    return channel_ ? peer_ : IPAddress();
}

void TPUDPClient::SetRemoteHost(const IPAddress& host) {
    std::scoped_lock lock(mutex_);
    peer_ = IPAddress(host.GetSockAddrWithPort(peer_.GetPort()));
}

bool TPUDPClient::OpenFrom(std::string_view localHost, int localPort, std::string_view host, int port) {
    return SetLocalAddress(localHost, localPort) && Open(host, port);
}

bool TPUDPClient::SendToRemote(int cookie, Bytes datagram) {
    std::scoped_lock lock(mutex_);
    return Enqueue(cookie, datagram, peer_);
}

bool TPUDPClient::SendTo(int cookie, Bytes datagram, std::string_view host, int port) {
    IPAddress to;
    if (!IPAddress::tryParse(host, port, to)) {
        LOG_ERROR("IPAddress::tryParse failed, remoteIp: %s", std::string(host).c_str());
        return false;
    }
    std::scoped_lock lock(mutex_);
    return Enqueue(cookie, datagram, to);
}

bool TPUDPClient::Enqueue(int cookie, Bytes datagram, const IPAddress& to) {
    if (!channel_ || datagram.empty() || datagram.size() > kMaxDatagramSize || to.GetPort() == 0 ||
        IsQueueFull()) {
        return false;
    }
    const int error =
        sendQueue_.Send(*channel_, datagram, {.to = to.GetSockAddr(), .cookie = ReportedCookie(cookie)});
    if (error != 0) LogSendError(error);
    return error == 0;
}

void TPUDPClient::OnSendComplete(CPerHandleData& channel, int error) noexcept {
    {
        std::scoped_lock lock(mutex_);
        if (!IsCurrent(channel)) return;
        if (error != 0) LogSendError(error);
        CompleteSend(error);
        // One datagram's failure says nothing about the next.
        while (const int failure = sendQueue_.SendWaiting(channel)) LogSendError(failure);
    }
    calls_.RunPosted();
}

bool TPUDPClient::OnReceiveComplete(CPerHandleData& channel, Bytes data,
                                    const platform::SocketAddress& from) noexcept {
    DeliverFrom(channel, [&] {
        listener_->OnDatagram(data, IPAddress(from));
        if (IsReceiving()) listener_->OnProcess();
    });
    return true;
}

}  // namespace NET_TOOL
