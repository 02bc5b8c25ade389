#include "qzplay/Picture.h"

#include <array>
#include <fstream>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "foundation/Bytes.h"

namespace VELKOR::qzplay {
namespace {

constexpr int kPlaneCount = 3;
constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kBmpInfoHeaderSize = 40;
constexpr uint32_t kBmpHeaderSize = kBmpFileHeaderSize + kBmpInfoHeaderSize;
constexpr uint16_t kBmpBytesPerPixel = 3;

// The "J" formats are the plain ones at full range, which the frame also states by itself. The scaler would
// complain of them on the host's standard error stream.
AVPixelFormat PlainFormatOf(const AVFrame& frame) {
    switch (frame.format) {
        case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
        default: return static_cast<AVPixelFormat>(frame.format);
    }
}

// Keeps the size, the colour matrix and the range. Null on failure.
FramePtr Convert(const AVFrame& from, AVPixelFormat format) {
    FramePtr to(av_frame_alloc());
    if (!to) return nullptr;
    to->format = format;
    to->width = from.width;
    to->height = from.height;
    to->colorspace = from.colorspace;
    to->color_range = from.color_range;

    const std::unique_ptr<SwsContext, decltype(&sws_freeContext)> scaler(
        sws_getContext(from.width, from.height, PlainFormatOf(from), from.width, from.height, format,
                       SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr),
        sws_freeContext);
    if (!scaler || av_frame_get_buffer(to.get(), 0) < 0) return nullptr;

    constexpr int kUnity = 1 << 16;
    const int* matrix = sws_getCoefficients(from.colorspace);
    const int fullRange = from.color_range == AVCOL_RANGE_JPEG;
    sws_setColorspaceDetails(scaler.get(), matrix, fullRange, matrix, fullRange, 0, kUnity, kUnity);
    const int rows =
        sws_scale(scaler.get(), from.data, from.linesize, 0, from.height, to->data, to->linesize);
    return rows == from.height ? std::move(to) : nullptr;
}

std::array<uint8_t, kBmpHeaderSize> BmpHeader(uint32_t width, uint32_t height, uint32_t pixelBytes) {
    std::array<uint8_t, kBmpHeaderSize> header{'B', 'M'};
    StoreLittleEndian(&header[2], kBmpHeaderSize + pixelBytes);
    StoreLittleEndian(&header[10], kBmpHeaderSize);
    StoreLittleEndian(&header[14], kBmpInfoHeaderSize);
    StoreLittleEndian(&header[18], width);
    StoreLittleEndian(&header[22], height);
    StoreLittleEndian<uint16_t>(&header[26], 1);  // colour planes
    StoreLittleEndian<uint16_t>(&header[28], 8 * kBmpBytesPerPixel);
    StoreLittleEndian(&header[34], pixelBytes);
    return header;
}

}  // namespace

void FrameDeleter::operator()(AVFrame* frame) const { av_frame_free(&frame); }

std::optional<Picture> Picture::From(FramePtr frame) {
    if (PlainFormatOf(*frame) != AV_PIX_FMT_YUV420P) frame = Convert(*frame, AV_PIX_FMT_YUV420P);
    if (!frame) return std::nullopt;
    return Picture(std::move(frame));
}

int32_t Picture::Width() const { return frame_->width; }
int32_t Picture::Height() const { return frame_->height; }

PlayFrame Picture::Planes() const {
    PlayFrame view{.kind = kPlayVideo};
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        view.planes[plane] = frame_->data[plane];
        view.strides[plane] = frame_->linesize[plane];
        view.widths[plane] = plane == 0 ? Width() : (Width() + 1) / 2;
        view.heights[plane] = plane == 0 ? Height() : (Height() + 1) / 2;
    }
    return view;
}

void Picture::Pack(std::vector<uint8_t>& out) const {
    const PlayFrame view = Planes();
    out.clear();
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        for (ptrdiff_t y = 0; y < view.heights[plane]; ++y) {
            const uint8_t* row = view.planes[plane] + y * view.strides[plane];
            out.insert(out.end(), row, row + view.widths[plane]);
        }
    }
}

bool Picture::WriteBmp(const char* path) const {
    const FramePtr bgr = Convert(*frame_, AV_PIX_FMT_BGR24);
    if (!bgr) return false;

    // Rows run from the bottom up, each padded to a multiple of four bytes.
    const uint32_t rowBytes = Width() * kBmpBytesPerPixel;
    const std::string padding((4 - rowBytes % 4) % 4, '\0');
    std::ofstream file(path, std::ios::binary);
    file << AsText(BmpHeader(Width(), Height(), (rowBytes + padding.size()) * Height()));
    for (ptrdiff_t y = Height() - 1; y >= 0; --y) {
        file << AsText({bgr->data[0] + y * bgr->linesize[0], rowBytes}) << padding;
    }
    file.close();
    return file.good();
}

}  // namespace VELKOR::qzplay
