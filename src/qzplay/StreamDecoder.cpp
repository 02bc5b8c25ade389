#include "qzplay/StreamDecoder.h"

namespace VELKOR::qzplay {
namespace {

constexpr uint8_t kRtpVersion = 2;
constexpr uint8_t kRtpMuLawPayload = 0;
constexpr uint8_t kRtpALawPayload = 8;

// Bare samples do not say their rate.
constexpr int32_t kDefaultSampleRate = 8000;

bool IsKey(QzFrameType type) { return type == QzFrameType::kKey || type == QzFrameType::kSecondKey; }

// Nothing for a frame whose format has no decoder here.
std::optional<PlayFrameKind> KindOf(const CQzFrame& header) {
    const uint8_t type = header.encodeType;
    if (header.type == QzFrameType::kAudio) {
        const bool known = type == kQzAudioPcm8 || type == kQzAudioPcm16 || type == kQzAudioG711ALaw ||
                           type == kQzAudioG711MuLaw;
        return known ? std::optional(kPlayAudio) : std::nullopt;
    }
    const bool isVideo = IsKey(header.type) ? type == kQzVideoH264
                                            : header.type == QzFrameType::kPredicted ||
                                                  header.type == QzFrameType::kBiPredicted;
    return isVideo ? std::optional(kPlayVideo) : std::nullopt;
}

PlayPictureKind PictureKindOf(QzFrameType type) {
    if (IsKey(type)) return kPlayKeyPicture;
    return type == QzFrameType::kPredicted ? kPlayPredictedPicture : kPlayBiPredictedPicture;
}

Input Samples(uint8_t encodeType, Bytes data) {
    return {Input::Format::kSamples, kPlayAudio, encodeType, {data.begin(), data.end()}};
}

}  // namespace

std::optional<Input> Input::Read(int32_t port, Bytes data) {
    if (data.empty()) return std::nullopt;
    if (AsText(data).starts_with("QZAV")) {
        const auto header = ReadQzFrameHeader(data);
        const auto kind = header ? KindOf(*header) : std::nullopt;
        if (!kind) return std::nullopt;
        return Input{Format::kQzFrame, *kind, 0, {data.begin(), data.end()}};
    }
    if (port == kPlayPortPcm16) return Samples(kQzAudioPcm16, data);
    if (port == kPlayPortPcm8) return Samples(kQzAudioPcm8, data);

    const auto packet = RtpPacket::Parse(data);
    if (!packet || data[0] >> 6 != kRtpVersion || packet->payload.empty()) return std::nullopt;
    switch (packet->payloadType) {
        case kRtpVideoPayload: return Input{Format::kRtpVideo, kPlayVideo, 0, {data.begin(), data.end()}};
        case kRtpALawPayload: return Samples(kQzAudioG711ALaw, packet->payload);
        case kRtpMuLawPayload: return Samples(kQzAudioG711MuLaw, packet->payload);
        default: return std::nullopt;
    }
}

void StreamDecoder::Put(const Input& input) {
    switch (input.format) {
        case Input::Format::kQzFrame: PutFrame(input.data); break;
        case Input::Format::kSamples: PutAudio(input.encodeType, kDefaultSampleRate, input.data); break;
        case Input::Format::kRtpVideo:
            depacketizer_.PutPacket(input.data, [this](Bytes frame) { PutFrame(frame); });
    }
}

void StreamDecoder::PutFrame(Bytes frame) {
    const auto header = ReadQzFrameHeader(frame);
    if (!header) return;
    const QzFrameLayout layout = ReadQzFrameLayout(frame);
    const Bytes payload = frame.subspan(layout.headerLength, layout.payloadLength);
    if (header->type == QzFrameType::kAudio) {
        PutAudio(header->encodeType, header->sampleRateCode == kQzRate16000Hz ? 16'000 : kDefaultSampleRate,
                 payload);
    } else {
        PutVideo(*header, payload);
    }
}

void StreamDecoder::PutVideo(const CQzFrame& header, Bytes accessUnit) {
    if (IsKey(header.type)) lastKeyFrame_ = header;
    output_.OnEncoded(accessUnit, {.kind = kPlayVideo,
                                   .pictureKind = PictureKindOf(header.type),
                                   .encodeType = kPlayEncodeH264,
                                   .sequence = static_cast<int32_t>(accessUnits_++),
                                   .width = lastKeyFrame_.width,
                                   .height = lastKeyFrame_.height,
                                   .frameRate = lastKeyFrame_.frameRate});

    Codec& codec = CodecFor(Codec::Format::kH264);
    codec.Decode(accessUnit, [&](FramePtr frame) {
        const auto picture = Picture::From(std::move(frame));
        if (!picture) return;
        output_.OnPicture(*picture,
                          {.kind = kPlayVideo,
                           .sequence = static_cast<int32_t>(pictures_++),
                           .width = picture->Width(),
                           .height = picture->Height(),
                           .frameRate = codec.FrameRate() ? codec.FrameRate() : lastKeyFrame_.frameRate});
    });
}

void StreamDecoder::PutAudio(uint8_t encodeType, int32_t sampleRate, Bytes data) {
    const PlayFrameInfo info{.kind = kPlayAudio,
                             .sequence = static_cast<int32_t>(audioFrames_++),
                             .channels = 1,
                             .bitsPerSample = encodeType == kQzAudioPcm8 ? 8 : 16,
                             .sampleRate = sampleRate};
    output_.OnEncoded(data, {.kind = kPlayAudio,
                             .encodeType = encodeType,
                             .sequence = info.sequence,
                             .bitsPerSample = info.bitsPerSample,
                             .sampleRate = sampleRate});

    if (encodeType == kQzAudioPcm8 || encodeType == kQzAudioPcm16) {
        output_.OnSamples(data, info);
        return;
    }
    const auto law = encodeType == kQzAudioG711ALaw ? Codec::Format::kG711ALaw : Codec::Format::kG711MuLaw;
    CodecFor(law).Decode(data, [&](FramePtr frame) { output_.OnSamples(SamplesOf(*frame), info); });
}

Codec& StreamDecoder::CodecFor(Codec::Format format) {
    return codecs_.try_emplace(format, format).first->second;
}

}  // namespace VELKOR::qzplay
