#include "qzplay/Codec.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace VELKOR::qzplay {
namespace {

// The picture size is the peer's word, and the decoder allocates by it.
constexpr int64_t kMaxPixels = int64_t{8192} * 4320;
constexpr int kMaxFrameRate = 1000;
constexpr int kG711SampleRate = 8000;

AVCodecID IdOf(Codec::Format format) {
    switch (format) {
        case Codec::Format::kG711ALaw: return AV_CODEC_ID_PCM_ALAW;
        case Codec::Format::kG711MuLaw: return AV_CODEC_ID_PCM_MULAW;
        default: return AV_CODEC_ID_H264;
    }
}

struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

}  // namespace

void Codec::ContextDeleter::operator()(AVCodecContext* context) const { avcodec_free_context(&context); }

Codec::Codec(Format format) {
    const AVCodec* codec = avcodec_find_decoder(IdOf(format));
    if (codec) context_.reset(avcodec_alloc_context3(codec));
    if (!context_) return;

    // Damaged input is routine. This keeps it off the standard error stream, and leaves the log level alone,
    // which belongs to the whole process.
    context_->log_level_offset = AV_LOG_TRACE;
    if (format == Format::kH264) {
        context_->max_pixels = kMaxPixels;
    } else {
        context_->sample_rate = kG711SampleRate;
        av_channel_layout_default(&context_->ch_layout, 1);
    }
    if (avcodec_open2(context_.get(), codec, nullptr) < 0) context_.reset();
}

void Codec::Decode(Bytes data, const std::function<void(FramePtr)>& onFrame) {
    // An empty packet would mean the end of the stream. The copy has the padding that decoders read into.
    const std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (!context_ || data.empty() || !packet ||
        av_new_packet(packet.get(), static_cast<int>(data.size())) < 0)
        return;
    std::ranges::copy(data, packet->data);
    if (avcodec_send_packet(context_.get(), packet.get()) < 0) return;

    for (;;) {
        FramePtr frame(av_frame_alloc());
        if (!frame || avcodec_receive_frame(context_.get(), frame.get()) < 0) return;
        onFrame(std::move(frame));
    }
}

int32_t Codec::FrameRate() const {
    if (!context_ || context_->framerate.den <= 0) return 0;
    const double rate = av_q2d(context_->framerate);
    return rate > 0 && rate <= kMaxFrameRate ? static_cast<int32_t>(std::lround(rate)) : 0;
}

Bytes SamplesOf(const AVFrame& frame) { return {frame.data[0], frame.nb_samples * sizeof(int16_t)}; }

}  // namespace VELKOR::qzplay
