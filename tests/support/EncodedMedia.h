// Real media for the tests, made and judged by the ffmpeg program.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/device/Ffmpeg.h"

namespace velkor_test {

// What ffmpeg writes to its standard output. `input` is its standard input. Failing fails the test.
Buffer RunFfmpeg(const std::string& arguments, std::span<const uint8_t> input = {});

// A moving test picture as an H.264 Annex-B stream without B frames. `options` go to the encoder.
Buffer EncodeH264(const std::string& size, int frames, const std::string& options = "");

// The RTP packets, of payload type 96, that ffmpeg makes of such a stream.
std::vector<Buffer> PacketizeH264(std::span<const uint8_t> stream, uint16_t firstSequence = 1);

// A checksum for each picture that such a stream decodes to.
std::vector<std::string> DecodeH264(std::span<const uint8_t> stream);

struct RtpFields {
    uint8_t payloadType = 97;
    bool marker = true;
    uint16_t sequence = 1;
    uint32_t timestamp = 0;
    uint32_t ssrc = 0x11223344;
};
Buffer MakeRtpPacket(const RtpFields& fields, const Buffer& payload);

// What a QZAV frame carries. Lengths or magics that do not agree fail the test.
Buffer QzPayloadOf(std::span<const uint8_t> frame);

}  // namespace velkor_test
