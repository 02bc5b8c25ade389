#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Bytes.h"

namespace VELKOR {

// Turns 16-bit PCM into AAC-LC frames with ADTS headers. It buffers PCM of any length and encodes every
// whole frame that it holds. Not thread-safe.
class CAacEncoder {
public:
    enum Result { kEncoded = 1, kInvalid = -1, kNoRoom = -2 };

    // Null when an argument is 0 or less, or the encoder refuses the settings. `bitRate` is in bit/s for
    // all channels; `bufferSize` bounds the PCM held.
    static std::unique_ptr<CAacEncoder> Open(int sampleRate, int channels, int bitRate, int bufferSize);
    ~CAacEncoder();
    CAacEncoder(const CAacEncoder&) = delete;
    CAacEncoder& operator=(const CAacEncoder&) = delete;

    // Appends the frames to `out`. kNoRoom, with nothing taken, when the PCM does not fit beside what is
    // held; kInvalid for no PCM.
    Result Encode(Bytes pcm, std::vector<uint8_t>& out);

    // PCM bytes per frame.
    size_t FrameBytes() const { return frameBytes_; }
    size_t Buffered() const { return fill_; }

private:
    struct Codec;
    explicit CAacEncoder(std::unique_ptr<Codec> codec, int channels, size_t bufferSize);

    std::unique_ptr<Codec> codec_;
    const size_t frameBytes_;
    const size_t maxOutput_;
    std::vector<uint8_t> pcm_;
    size_t fill_ = 0;
};

}  // namespace VELKOR
