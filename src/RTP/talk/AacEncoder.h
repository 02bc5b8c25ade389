#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Bytes.h"

namespace VELKOR {

// Turns 16-bit PCM into AAC-LC frames with ADTS headers. An encoder buffers PCM of any length and encodes
// every whole frame that it holds. One encoder is not thread-safe; separate ones may run at once.
class CAacEncoder;

// The library's start and stop call these; the encoder needs nothing process-wide, so they do nothing.
void AacWrapInit();
void AacWrapCleanup();

// Null when an argument is 0 or less, or the encoder refuses the settings. `bitRate` is in bit/s for all
// channels, each channel getting its share; `bufferSize` bounds the PCM held.
std::unique_ptr<CAacEncoder> AacWrapOpen(int sampleRate, int channels, int bitRate, int bufferSize);

enum AacWrapResult { kAacEncoded = 1, kAacInvalid = -1, kAacNoRoom = -2 };

// Appends the frames that the PCM completes to `out`: what it grew by is the encoded length.
// kAacNoRoom, with nothing taken, when the PCM does not fit beside what is held; kAacInvalid for no
// encoder or no PCM.
AacWrapResult AacWrapEncode(CAacEncoder* encoder, Bytes pcm, std::vector<uint8_t>& out);

// 1 when the encoder was closed, -1 for none.
int AacWrapClose(std::unique_ptr<CAacEncoder> encoder);

class CAacEncoder {
public:
    ~CAacEncoder();
    CAacEncoder(const CAacEncoder&) = delete;
    CAacEncoder& operator=(const CAacEncoder&) = delete;

    // PCM bytes per frame.
    size_t FrameBytes() const { return frameBytes_; }
    size_t Buffered() const { return fill_; }

private:
    struct Codec;
    CAacEncoder(std::unique_ptr<Codec> codec, int channels, size_t bufferSize);
    AacWrapResult Encode(Bytes pcm, std::vector<uint8_t>& out);

    friend std::unique_ptr<CAacEncoder> AacWrapOpen(int, int, int, int);
    friend AacWrapResult AacWrapEncode(CAacEncoder*, Bytes, std::vector<uint8_t>&);

    std::unique_ptr<Codec> codec_;
    const size_t frameBytes_;
    const size_t maxOutput_;
    std::vector<uint8_t> pcm_;
    size_t fill_ = 0;
};

}  // namespace VELKOR
