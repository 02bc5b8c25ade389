/*
 * Makes H.264 streams, RTP packets and picture checksums with ffmpeg, and builds or unwraps single
 * packets and frames by hand. The ffmpeg calls here go through RunFfmpeg, which records a failure
 * yet returns an empty buffer, so callers carry on with no data instead of stopping.
 */
#include "support/EncodedMedia.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

namespace velkor_test {

Buffer RunFfmpeg(const std::string& arguments, std::span<const uint8_t> input) {
    std::optional<Buffer> output = TryFfmpeg(arguments, input);
    EXPECT_TRUE(output.has_value()) << "ffmpeg " << arguments;
    return output.value_or(Buffer());
}

Buffer EncodeH264(const std::string& size, int frames, const std::string& options) {
    return RunFfmpeg(EncodeH264Arguments(size, frames, options));
}

std::vector<Buffer> PacketizeH264(std::span<const uint8_t> stream, uint16_t firstSequence) {
    return SplitRtpOutput(RunFfmpeg(PacketizeH264Arguments(firstSequence), stream));
}

std::vector<std::string> DecodeH264(std::span<const uint8_t> stream) {
    // Passthrough keeps ffmpeg from repeating or dropping pictures to suit a frame rate, which
    // would change the number of checksums.
    const Buffer output = RunFfmpeg("-f h264 -i - -fps_mode passthrough -f framemd5 -", stream);
    std::istringstream lines(std::string(output.begin(), output.end()));
    std::vector<std::string> checksums;
    for (std::string line; std::getline(lines, line);) {
        // The checksum is the last field: "0, 3, 3, 1, 38016, ab12" gives "ab12".
        if (!line.starts_with('#')) checksums.push_back(line.substr(line.rfind(' ') + 1));
    }
    return checksums;
}

Buffer MakeRtpPacket(const RtpFields& fields, const Buffer& payload) {
    // Version 2 without padding, extension or contributing sources. The marker shares a byte with
    // the type, so 97 with it gives 0xE1; a type above 127 would set it by itself.
    Buffer packet{0x80, static_cast<uint8_t>(fields.payloadType | (fields.marker ? 0x80 : 0))};
    // Highest byte first: 0x1234 in two bytes becomes 12 34.
    const auto put = [&packet](uint32_t value, int bytes) {
        while (bytes-- > 0) packet.push_back(static_cast<uint8_t>(value >> 8 * bytes));
    };
    put(fields.sequence, 2);
    put(fields.timestamp, 4);
    put(fields.ssrc, 4);
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

Buffer QzPayloadOf(std::span<const uint8_t> frame) {
    // Three bytes, lowest first: 2C 01 00 is 300.
    const auto lengthAt = [&frame](size_t at) {
        return size_t{frame[at]} | size_t{frame[at + 1]} << 8 | size_t{frame[at + 2]} << 16;
    };
    const size_t size = frame.size();
    // The size checks must come first, as the later ones read at fixed places and from the end.
    if (size < 32 || size < 32u + frame[22] || std::memcmp(&frame[0], "QZAV", 4) != 0 ||
        std::memcmp(&frame[size - 8], "qzav", 4) != 0 || lengthAt(12) != size || lengthAt(size - 4) != size) {
        ADD_FAILURE() << "not a QZAV frame";
        return {};
    }
    // A 45-byte frame whose byte 22 is 8 carries the 5 bytes from 32 to 36.
    return {frame.begin() + 24 + frame[22], frame.end() - 8};
}

}  // namespace velkor_test
