// What a render can hand back of the stream that it plays.
#pragma once

#include <functional>
#include <variant>

#include "RTP/render/PlayApi.h"
#include "foundation/Bytes.h"

namespace VELKOR {

enum RenderDataKind : uint32_t { kRenderEncodedVideo = 0x2, kRenderPictures = 0x4, kRenderSamples = 0x8 };

inline constexpr uint8_t kUnlistedResolution = 255;

struct VideoFrameDetail {
    uint8_t encodeType;
    uint8_t frameKind;   // 0 key, 1 predicted, 3 bi-predicted
    uint8_t standard;    // 0 for the heights of PAL, otherwise 1
    uint8_t resolution;  // a code, or kUnlistedResolution
    uint32_t fourCc;     // 0 for H.264
    uint32_t timeFormat;
    PlayTime time;
    uint16_t width;  // this and the height only with kUnlistedResolution
    uint16_t height;
};

struct PictureDetail {
    int32_t width;
    int32_t height;
};

struct SamplesDetail {
    uint8_t channels;
    uint8_t sampleRateCode;
    uint8_t bitsPerSample;
};

using RenderDataDetail = std::variant<VideoFrameDetail, PictureDetail, SamplesDetail>;

struct RenderDataSink {
    uint32_t wanted = 0;  // RenderDataKind bits
    std::function<void(Bytes data, const RenderDataDetail& detail)> onData;
};

VideoFrameDetail DescribeVideoFrame(const PlayDemuxInfo& info);
SamplesDetail DescribeSamples(int32_t bitsPerSample, int32_t sampleRate);

}  // namespace VELKOR
