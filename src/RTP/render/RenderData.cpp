#include "RTP/render/RenderData.h"

#include <algorithm>
#include <array>
#include <utility>

namespace VELKOR {
namespace {

// In both lists the position is the code.
constexpr auto kResolutions = std::to_array<std::pair<int32_t, int32_t>>(
    {{352, 288},   {352, 576},   {704, 288},   {704, 576},   {640, 480},  {176, 144},
     {320, 240},   {480, 480},   {160, 128},   {800, 592},   {1024, 768}, {1280, 800},
     {1280, 1024}, {1600, 1024}, {1600, 1200}, {1920, 1200}, {240, 192},  {1280, 720},
     {1920, 1080}, {1280, 960},  {1872, 1408}, {3744, 1408}});
constexpr std::array kSampleRates{8000, 11025, 16000, 22050, 32000, 44100, 48000};

constexpr uint32_t kFourCcXvid = 0x58564944;
constexpr uint32_t kCalendarTimeFormat = 32;

template <class List>
uint8_t CodeOf(const List& list, const typename List::value_type& value, uint8_t otherwise) {
    const auto row = std::find(list.begin(), list.end(), value);
    return row == list.end() ? otherwise : static_cast<uint8_t>(row - list.begin());
}

uint8_t FrameKindOf(int32_t pictureKind) {
    switch (pictureKind) {
        case kPlayPredictedPicture: return 1;
        case kPlayBiPredictedPicture: return 3;
        default: return 0;
    }
}

}  // namespace

VideoFrameDetail DescribeVideoFrame(const PlayDemuxInfo& info) {
    VideoFrameDetail detail{
        .encodeType = static_cast<uint8_t>(info.encodeType),
        .frameKind = FrameKindOf(info.pictureKind),
        .standard = info.height != 288 && info.height != 576,
        .resolution = CodeOf(kResolutions, {info.width, info.height}, kUnlistedResolution),
        .fourCc = info.encodeType == kPlayEncodeH264 ? 0 : kFourCcXvid,
        .timeFormat = kCalendarTimeFormat,
        .time = info.time,
    };
    if (detail.resolution == kUnlistedResolution) {
        detail.width = static_cast<uint16_t>(info.width);
        detail.height = static_cast<uint16_t>(info.height);
    }
    return detail;
}

SamplesDetail DescribeSamples(int32_t bitsPerSample, int32_t sampleRate) {
    return {.channels = 1,
            .sampleRateCode = CodeOf(kSampleRates, sampleRate, 0),
            .bitsPerSample = static_cast<uint8_t>(bitsPerSample)};
}

}  // namespace VELKOR
