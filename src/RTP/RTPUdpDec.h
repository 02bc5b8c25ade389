#pragma once

#include <functional>
#include <vector>

#include "RTP/H264AccessUnit.h"
#include "RTP/QzFrame.h"
#include "RTP/RtpPacket.h"

namespace VELKOR {

// Turns the RTP packets of one stream, H.264 video or audio, into QZAV frames. The packets must come in
// order and from one source. Not thread-safe.
class CRTPUdpDec {
public:
    // Gets one whole QZAV frame, which lives until it returns. It must not put packets itself.
    using FrameSink = std::function<void(Bytes frame)>;

    static constexpr size_t kDefaultMaxFrameLength = 512'000;

    // Longer frames are dropped.
    explicit CRTPUdpDec(size_t maxFrameLength = kDefaultMaxFrameLength) : maxFrameLength_(maxFrameLength) {}

    // What the frames say of their format: a kQzVideo or kQzAudio type, and for audio the rate in Hz.
    void SetStreamInfo(uint8_t encodeType, uint32_t sampleRate);

    // A frame ends at a marker or before a new timestamp, so one packet can complete two. False when the
    // packet was not used; a malformed one takes its frame with it, and the stream goes on with the next.
    bool PutPacket(Bytes bytes, const FrameSink& deliver);

    // Forgets the frame being collected.
    void Reset();

private:
    bool Collect(const RtpPacket& packet, size_t packetLength);
    void EndFrame(const FrameSink& deliver);
    CQzFrame Describe() const;
    bool CheckLength(size_t frameLength) const;
    bool IsAudio() const { return payloadType_ == kRtpAudioPayload; }
    Bytes Collected() const { return IsAudio() ? Bytes(audio_) : video_.Data(); }

    const size_t maxFrameLength_;
    uint8_t encodeType_ = kQzVideoH264;
    uint32_t sampleRate_ = 0;
    uint32_t frameCount_ = 0;
    std::vector<uint8_t> frameBuffer_;

    // The frame being collected.
    uint8_t payloadType_ = 0;
    uint32_t timestamp_ = 0;
    bool dropped_ = false;  // its remaining packets are skipped
    H264AccessUnit video_;
    std::vector<uint8_t> audio_;
};

}  // namespace VELKOR
