#pragma once

#include <functional>
#include <memory>

#include "foundation/Bytes.h"
#include "qzplay/Picture.h"

struct AVCodecContext;

namespace VELKOR::qzplay {

// One libavcodec decoder. It works on the caller's thread; not thread-safe.
class Codec {
public:
    enum class Format { kH264, kG711ALaw, kG711MuLaw };

    explicit Codec(Format format);

    // Takes an access unit or a run of samples. Data that does not decode gives no frame.
    void Decode(Bytes data, const std::function<void(FramePtr)>& onFrame);

    // As the stream states it; 0 when it does not.
    int32_t FrameRate() const;

private:
    struct ContextDeleter {
        void operator()(AVCodecContext* context) const;
    };

    std::unique_ptr<AVCodecContext, ContextDeleter> context_;  // null when the decoder would not open
};

// The samples of a frame from a G.711 decoder, as 16-bit PCM.
Bytes SamplesOf(const AVFrame& frame);

}  // namespace VELKOR::qzplay
