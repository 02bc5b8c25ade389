#pragma once

#include <map>
#include <optional>
#include <vector>

#include "RTP/RTPUdpDec.h"
#include "qzplay/Codec.h"

namespace VELKOR::qzplay {

// One call's worth of data, checked as far as that is possible without decoding it.
struct Input {
    enum class Format { kQzFrame, kRtpVideo, kSamples };

    // Nothing for data that cannot be played on that port.
    static std::optional<Input> Read(int32_t port, Bytes data);

    Format format;
    PlayFrameKind kind;
    uint8_t encodeType = 0;  // of kSamples
    std::vector<uint8_t> data;
};

// Turns inputs into pictures and PCM samples. Not thread-safe.
class StreamDecoder {
public:
    // Arguments live for the length of the call. The descriptions are complete but for times and the backlog.
    class Output {
    public:
        virtual void OnEncoded(Bytes frame, PlayDemuxInfo info) = 0;
        virtual void OnPicture(const Picture& picture, PlayFrameInfo info) = 0;
        virtual void OnSamples(Bytes samples, PlayFrameInfo info) = 0;

    protected:
        ~Output() = default;
    };

    explicit StreamDecoder(Output& output) : output_(output) {}

    void Put(const Input& input);

private:
    // Key frames of large pictures outgrow the depacketizer's own limit.
    static constexpr size_t kMaxFrameLength = 8 << 20;

    void PutFrame(Bytes frame);
    void PutVideo(const CQzFrame& header, Bytes accessUnit);
    void PutAudio(uint8_t encodeType, int32_t sampleRate, Bytes data);
    Codec& CodecFor(Codec::Format format);

    Output& output_;
    CRTPUdpDec depacketizer_{kMaxFrameLength};
    std::map<Codec::Format, Codec> codecs_;
    CQzFrame lastKeyFrame_;  // the others do not state their format
    uint32_t accessUnits_ = 0;
    uint32_t pictures_ = 0;
    uint32_t audioFrames_ = 0;
};

}  // namespace VELKOR::qzplay
