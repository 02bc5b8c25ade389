#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "RTP/RTPUDPClient.h"
#include "RTP/RTPUdpDec.h"

namespace VELKOR {

// What a talk's audio is, as the device and the host describe it.
struct TalkAudioInfo {
    int32_t encodeType = 0;  // 0 PCM, 2 G.711 A-law, 3 G.711 mu-law; the rest are not unpacked here
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0;
};

// The code by which QZAV audio frames name the format.
uint8_t QzAudioCodeOf(const TalkAudioInfo& audio);

// The media of one talk, or of the audio broadcast: an RTP stream of audio each way, and one of H.264 video
// from the device. Received frames reach the frame sink as QZAV frames.
//
// Thread-safe. Once Close has returned, the sink runs no more on other threads. The sink may close and drop
// the transmitter: one that delivers is kept alive until the delivery is over.
class CRTPUdpMediaTransmiter : public std::enable_shared_from_this<CRTPUdpMediaTransmiter> {
public:
    // Runs on a network thread, for the audio and the video on two threads at once. The frame lives until it
    // returns.
    using FrameSink = std::function<void(Bytes frame, bool isAudio)>;

    struct Ports {
        int audio = 0;
        int video = 0;
    };

    // `sessionHost`, the numeric address of the device's session, may send media as well as the host that
    // the device names for it.
    static std::shared_ptr<CRTPUdpMediaTransmiter> Create(NET_TOOL::TPNetworkManager& manager, bool withAudio,
                                                          bool withVideo, std::string sessionHost);
    ~CRTPUdpMediaTransmiter() { Close(); }
    CRTPUdpMediaTransmiter(const CRTPUdpMediaTransmiter&) = delete;
    CRTPUdpMediaTransmiter& operator=(const CRTPUdpMediaTransmiter&) = delete;

    // These three before OpenMedia.
    void SetFrameSink(FrameSink sink) { sink_ = std::move(sink); }
    void SetLocalPorts(Ports ports) { local_ = ports; }
    void SetRemote(std::string host, Ports ports);

    // Opens the streams that it has towards the remote end; a second call does nothing. False when one would
    // not open, and the port is then free again. Blocks while a host name is looked up.
    bool OpenMedia(const TalkAudioInfo& audio);
    // The same without blocking, for a network thread: a host name is looked up on the resolver's thread,
    // where the streams then open. A failure is logged.
    void OpenMediaAside(const TalkAudioInfo& audio);
    bool IsMediaOpen() const { return mediaOpen_; }

    // Sends one RTP packet of audio. False when nothing was sent: no data, too much for one datagram, the
    // media not open, or the socket refused it.
    bool SendAudio(Bytes data);

    // Waits for a frame that is being delivered. The media never opens after it.
    void Close();

private:
    struct Stream {
        std::shared_ptr<CRTPUDPClient> client;
        CRTPUdpDec decoder;
    };

    CRTPUdpMediaTransmiter(NET_TOOL::TPNetworkManager& manager, bool withAudio, bool withVideo,
                           std::string sessionHost);
    // Towards the remote host's addresses; false when there are none.
    bool OpenTowards(const TalkAudioInfo& audio, const std::vector<NET_TOOL::IPAddress>& hosts);
    // These two need openMutex_.
    bool OpenStream(Stream& stream, int localPort, int remotePort,
                    const std::vector<NET_TOOL::IPAddress>& hosts, uint8_t code, uint32_t sampleRate);
    std::string RemoteHost() const;
    void OnRtpPacket(Stream& stream, Bytes packet);

    const std::shared_ptr<NET_TOOL::TPIOCPMultiplexer> multiplexer_;  // null when the engine was not running
    const std::string sessionHost_;
    const uint32_t ssrc_;
    std::unique_ptr<Stream> audio_;
    std::unique_ptr<Stream> video_;

    mutable std::mutex openMutex_;  // guards the settings below and opening
    Ports local_;
    Ports remote_;
    std::string remoteHost_;
    std::shared_ptr<NET_TOOL::NameResolver::Lookup> lookup_;  // of remoteHost_, while OpenMediaAside waits
    bool closed_ = false;
    std::atomic<bool> mediaOpen_ = false;

    FrameSink sink_;  // fixed once the media is open
};

}  // namespace VELKOR
