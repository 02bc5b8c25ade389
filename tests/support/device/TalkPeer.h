#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "support/SimulatedDevice.h"
#include "support/device/UdpEndpoint.h"

namespace velkor_test {

// The video-talk side of a simulated door station: it answers the "VideoTalkPeer" methods, pushes talk
// states to the callback id of the attach, and has a UDP socket for audio and one for video.
//
//   TalkPeer peer(device);
//   ... VK_StartTalk ...
//   peer.PushState("Answer");            // the library now opens its media towards the peer's sockets
//   peer.SendVideo(packet);              // to the ports that the invitation named
class TalkPeer {
public:
    // Its sockets on `host`, a loopback address.
    explicit TalkPeer(SimulatedDevice& device, const std::string& host = "127.0.0.1");

    // Of the last attach: the callback id that its pushes carry.
    uint32_t Proc();
    // Of the last invitation, whose audio port the peer's packets go to.
    ReceivedRequest Invitation();
    uint16_t LibraryAudioPort();

    // "Answer" names the peer's sockets, at the media address, and this audio format.
    void PushState(const std::string& state, const std::string& compression = "PCM", int frequency = 8000,
                   int depth = 16);

    void SendAudio(const std::string& packet) { audio.SendTo(LibraryAudioPort(), packet); }
    void SendVideo(const std::string& packet) { video.SendTo(LibraryAudioPort() + 1, packet); }

    UdpEndpoint audio;
    UdpEndpoint video;
    // The host of its sockets at first; may be a name.
    std::string mediaAddress;

private:
    SimulatedDevice& device_;
};

}  // namespace velkor_test
