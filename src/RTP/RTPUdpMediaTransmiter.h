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
    // not open, and the port is then free again.
    bool OpenMedia(const TalkAudioInfo& audio);
    bool IsMediaOpen() const { return mediaOpen_; }

    // Sends one RTP packet of audio. False when nothing was sent: no data, too much for one datagram, the
    // media not open, or the socket refused it.
    bool SendAudio(Bytes data);

    // Waits for a frame that is being delivered.
    void Close();

private:
    struct Stream {
        std::shared_ptr<CRTPUDPClient> client;
        CRTPUdpDec decoder;
    };

    CRTPUdpMediaTransmiter(bool withAudio, bool withVideo, std::string sessionHost);
    bool OpenStream(Stream& stream, int localPort, int remotePort, uint8_t code, uint32_t sampleRate);
    void OnRtpPacket(Stream& stream, Bytes packet);

    const std::string sessionHost_;
    const uint32_t ssrc_;
    std::unique_ptr<Stream> audio_;
    std::unique_ptr<Stream> video_;

    std::mutex openMutex_;  // guards the settings below and opening
    Ports local_;
    Ports remote_;
    std::string remoteHost_;
    std::atomic<bool> mediaOpen_ = false;

    FrameSink sink_;  // fixed once the media is open
};

}  // namespace VELKOR
