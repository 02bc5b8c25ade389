#include "RTP/talk/AacEncoder.h"

#include <algorithm>
#include <cstring>

#include <vo-aacenc/cmnMemory.h>
#include <vo-aacenc/voAAC.h>

#include "foundation/Log.h"

namespace VELKOR {
namespace {

constexpr size_t kSamplesPerFrame = 1024;  // per channel, in AAC-LC
constexpr size_t kBytesPerSample = 2;
// The largest raw frame of one channel, and the ADTS header.
constexpr size_t kMaxFrameBytesPerChannel = 6144 / 8;
constexpr size_t kAdtsHeader = 7;

}  // namespace

struct CAacEncoder::Codec {
    VO_AUDIO_CODECAPI api{};
    VO_MEM_OPERATOR memory{cmnMemAlloc, cmnMemFree, cmnMemSet, cmnMemCopy, cmnMemCheck};
    VO_HANDLE handle = nullptr;

    ~Codec() {
        if (handle) api.Uninit(handle);
    }
};

void AacWrapInit() {}
void AacWrapCleanup() {}

std::unique_ptr<CAacEncoder> AacWrapOpen(int sampleRate, int channels, int bitRate, int bufferSize) {
    if (sampleRate <= 0 || channels <= 0 || bitRate <= 0 || bufferSize <= 0) return nullptr;

    auto codec = std::make_unique<CAacEncoder::Codec>();
    VO_CODEC_INIT_USERDATA user{VO_IMF_USERMEMOPERATOR, &codec->memory};
    if (voGetAACEncAPI(&codec->api) != VO_ERR_NONE ||
        codec->api.Init(&codec->handle, VO_AUDIO_CodingAAC, &user) != VO_ERR_NONE) {
        codec->handle = nullptr;
        LOG_ERROR("The AAC encoder would not open");
        return nullptr;
    }
    AACENC_PARAM settings{.sampleRate = sampleRate,
                          .bitRate = bitRate,
                          .nChannels = static_cast<short>(channels),
                          .adtsUsed = 1};
    if (codec->api.SetParam(codec->handle, VO_PID_AAC_ENCPARAM, &settings) != VO_ERR_NONE) {
        LOG_ERROR("The AAC encoder refused %d Hz, %d channels, %d bit/s", sampleRate, channels, bitRate);
        return nullptr;
    }
    return std::unique_ptr<CAacEncoder>(
        new CAacEncoder(std::move(codec), channels, static_cast<size_t>(bufferSize)));
}

CAacEncoder::CAacEncoder(std::unique_ptr<Codec> codec, int channels, size_t bufferSize)
    : codec_(std::move(codec)),
      frameBytes_(kSamplesPerFrame * kBytesPerSample * static_cast<size_t>(channels)),
      maxOutput_(kMaxFrameBytesPerChannel * static_cast<size_t>(channels) + kAdtsHeader),
      pcm_(bufferSize) {}

CAacEncoder::~CAacEncoder() = default;

AacWrapResult AacWrapEncode(CAacEncoder* encoder, Bytes pcm, std::vector<uint8_t>& out) {
    return encoder ? encoder->Encode(pcm, out) : kAacInvalid;
}

int AacWrapClose(std::unique_ptr<CAacEncoder> encoder) { return encoder ? 1 : -1; }

AacWrapResult CAacEncoder::Encode(Bytes pcm, std::vector<uint8_t>& out) {
    if (pcm.empty()) return kAacInvalid;
    if (pcm.size() > pcm_.size() - fill_) return kAacNoRoom;
    std::memcpy(pcm_.data() + fill_, pcm.data(), pcm.size());
    fill_ += pcm.size();

    size_t consumed = 0;
    for (; fill_ - consumed >= frameBytes_; consumed += frameBytes_) {
        VO_CODECBUFFER input{pcm_.data() + consumed, static_cast<VO_U32>(frameBytes_), 0};
        codec_->api.SetInputData(codec_->handle, &input);
        const size_t at = out.size();
        out.resize(at + maxOutput_);
        VO_CODECBUFFER output{out.data() + at, static_cast<VO_U32>(maxOutput_), 0};
        VO_AUDIO_OUTPUTINFO info{};
        // A frame that gives nothing is still being looked ahead of, and counts as taken.
        const bool produced = codec_->api.GetOutputData(codec_->handle, &output, &info) == VO_ERR_NONE;
        out.resize(at + (produced ? std::min<size_t>(output.Length, maxOutput_) : 0));
    }
    std::memmove(pcm_.data(), pcm_.data() + consumed, fill_ - consumed);
    fill_ -= consumed;
    return kAacEncoded;
}

}  // namespace VELKOR
