#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "RTP/render/PlayApi.h"

struct AVFrame;

namespace VELKOR::qzplay {

struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

// A decoded picture in 8-bit 4:2:0. It never changes, and copies share its pixels.
class Picture {
public:
    // Converts a frame of any other format. Nothing when that fails.
    static std::optional<Picture> From(FramePtr frame);

    int32_t Width() const;
    int32_t Height() const;

    // Points into the picture.
    PlayFrame Planes() const;
    // Replaces `out` by the three planes, without padding.
    void Pack(std::vector<uint8_t>& out) const;

    // 24 bits per pixel. False unless the whole file was written.
    bool WriteBmp(const char* path) const;

private:
    explicit Picture(FramePtr frame) : frame_(std::move(frame)) {}

    std::shared_ptr<const AVFrame> frame_;
};

}  // namespace VELKOR::qzplay
