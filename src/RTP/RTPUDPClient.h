#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "IOCP/RtpReorderQueue.h"
#include "IOCP/TPUDPClient.h"

namespace VELKOR {

// The UDP socket of one talk media stream. Each datagram is one RTP packet. Packets are accepted only from
// the hosts that the user names, only with a plain version 2 header and a media payload type, and only from
// the first source (SSRC) that sends one; they reach the sink in the order of their sequence numbers. What
// it sends goes to the remote host that media last came from.
//
// Owned through std::shared_ptr, as every client of the engine.
class CRTPUDPClient final : public NET_TOOL::TPUDPClient, private NET_TOOL::ITPListener {
public:
    // Runs on a network thread, for one packet after the other. The packet lives until it returns.
    using PacketSink = std::function<void(Bytes packet)>;

    static std::shared_ptr<CRTPUDPClient> Create(NET_TOOL::TPNetworkManager& manager);

    // Both before Open. A sender is accepted when it is on one of these hosts, whatever its port.
    void SetPacketSink(PacketSink sink) { sink_ = std::move(sink); }
    void AllowSenders(std::vector<NET_TOOL::IPAddress> hosts) { senders_ = std::move(hosts); }

    // Binds `localPort` (0: the next free one) and sends to the first of the remote end's addresses that it
    // can make a socket for, until media comes from another of them; media may come from any of them. A
    // port that is taken fails. Never blocks.
    [[nodiscard]] bool Open(int localPort, std::vector<NET_TOOL::IPAddress> remotes);

    // Sends one datagram to the remote end. False when it was not sent nor queued.
    [[nodiscard]] bool Send(Bytes datagram) { return SendToRemote(0, datagram); }

private:
    explicit CRTPUDPClient(NET_TOOL::TPNetworkManager& manager) : TPUDPClient(manager, this) {}

    void OnDatagram(Bytes datagram, const NET_TOOL::IPAddress& sender) override;
    bool IsAllowed(const NET_TOOL::IPAddress& sender) const;
    void Deliver(Bytes packet);

    PacketSink sink_;
    std::vector<NET_TOOL::IPAddress> senders_;
    std::vector<NET_TOOL::IPAddress> remotes_;  // fixed while open

    // The listener's calls never overlap, so these need no lock.
    uint32_t ssrc_ = 0;
    bool ssrcLocked_ = false;
    NET_TOOL::RtpReorderQueue queue_;
};

}  // namespace VELKOR
