#include "RTP/RTPUDPClient.h"

#include <algorithm>
#include <utility>

#include "RTP/RtpPacket.h"
#include "foundation/Log.h"

namespace VELKOR {
namespace {

// Talk media never needs longer packets; devices keep theirs below this.
constexpr size_t kMaxPacketLength = 51'200;

}  // namespace

std::shared_ptr<CRTPUDPClient> CRTPUDPClient::Create(NET_TOOL::TPNetworkManager& manager) {
    return std::shared_ptr<CRTPUDPClient>(new CRTPUDPClient(manager));
}

bool CRTPUDPClient::Open(int localPort, std::vector<NET_TOOL::IPAddress> remotes) {
    remotes_ = std::move(remotes);
    return SetLocalAddress("", localPort) && OpenTowards(remotes_);
}

bool CRTPUDPClient::IsAllowed(const NET_TOOL::IPAddress& sender) const {
    return std::ranges::any_of(senders_, [&](const auto& host) { return host.SameHost(sender); });
}

void CRTPUDPClient::OnDatagram(Bytes datagram, const NET_TOOL::IPAddress& sender) {
    if (!IsAllowed(sender)) return;  // anyone can send to an open port
    if (datagram.size() <= kRtpHeaderLength || datagram[0] != kRtpPlainHeader ||
        !RtpPacket{.payloadType = static_cast<uint8_t>(datagram[1] & ~kRtpMarker)}.IsMedia()) {
        LOG_ERROR("Receive packet is not RTP packet");
        return;
    }
    if (datagram.size() >= kMaxPacketLength) {
        LOG_ERROR("Receive packet length[%u]is longer than SDK buffer length[%u]",
                  static_cast<unsigned>(datagram.size()), static_cast<unsigned>(kMaxPacketLength));
        return;
    }
    const uint32_t ssrc = LoadBigEndian<uint32_t>(&datagram[8]);
    if (!ssrcLocked_) {
        ssrc_ = ssrc;
        ssrcLocked_ = true;
    }
    if (ssrc != ssrc_) return;

    // The device answers at this address, so the talk's audio goes there: of a host name, the first address
    // need not be one that the device listens on.
    const auto isRemote = [&](const NET_TOOL::IPAddress& remote) { return remote.SameHost(sender); };
    if (!GetRemote().SameHost(sender) && std::ranges::any_of(remotes_, isRemote)) SetRemoteHost(sender);

    const uint16_t sequence = LoadBigEndian<uint16_t>(&datagram[2]);
    if (queue_.Insert(sequence, datagram) == NET_TOOL::RtpReorderQueue::Placement::kDuplicate) return;
    if (sequence != queue_.Expected()) {
        LOG_ERROR("error packet index. recvIndex=%d, needIndex=%d", sequence, queue_.Expected());
    }
    // A call that gives a gap up hands nothing out, and the next goes on behind the gap.
    for (uint16_t expected = queue_.Expected();; expected = queue_.Expected()) {
        if (const auto packet = queue_.PopNext()) {
            Deliver(*packet);
        } else if (queue_.Expected() == expected) {
            break;
        }
    }
}

void CRTPUDPClient::Deliver(Bytes packet) {
    if (sink_ && IsReceiving()) sink_(packet);
}

}  // namespace VELKOR
