// RTP packets of H.264 or audio, reassembled into QZAV frames, and the readers of those frames. The first
// byte picks the stream (even: video, odd: audio); then each packet follows its 2-byte big-endian length.
// With the stream's format set to 0xFF, the rest is read as one QZAV frame as it stands.
#include "RTP/RTPUdpDec.h"

using namespace VELKOR;

namespace {

void ReadFrame(Bytes frame) {
    (void)ReadQzFrameLayout(frame);
    (void)ReadQzFrameHeader(frame);
    (void)parser_video_info(frame);
    (void)ReadAssistSubType(frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Bytes input(data + 1, size - 1);
    if (data[0] == 0xFF) {
        ReadFrame(input);
        return 0;
    }

    // A small limit, so that the fuzzer reaches it.
    CRTPUdpDec decoder(data[0] & 0x80 ? 4096 : CRTPUdpDec::kDefaultMaxFrameLength);
    if (data[0] & 1) {
        decoder.SetStreamInfo(data[0] & 2 ? kQzAudioG711ALaw : kQzAudioPcm16, data[0] & 4 ? 16000 : 8000);
    } else {
        decoder.SetStreamInfo(kQzVideoH264, 90000);
    }
    while (input.size() >= 2) {
        const size_t length = std::min<size_t>(input[0] << 8 | input[1], input.size() - 2);
        (void)decoder.PutPacket(input.subspan(2, length), ReadFrame);
        input = input.subspan(2 + length);
    }
    return 0;
}
