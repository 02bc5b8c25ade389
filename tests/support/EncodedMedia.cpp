#include "support/EncodedMedia.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

namespace velkor_test {

Buffer RunFfmpeg(const std::string& arguments, std::span<const uint8_t> input) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), std::fclose);
    if (!input.empty()) std::fwrite(input.data(), 1, input.size(), file.get());
    std::fflush(file.get());

    const std::string command =
        "ffmpeg -nostdin -v error " + arguments + " </dev/fd/" + std::to_string(fileno(file.get()));
    FILE* const pipe = popen(command.c_str(), "r");
    Buffer output;
    for (int byte; pipe && (byte = std::fgetc(pipe)) != EOF;) output.push_back(static_cast<uint8_t>(byte));
    EXPECT_TRUE(pipe && pclose(pipe) == 0) << command;
    return output;
}

Buffer EncodeH264(const std::string& size, int frames, const std::string& options) {
    return RunFfmpeg("-f lavfi -i testsrc=size=" + size + " -frames:v " + std::to_string(frames) +
                     " -c:v libx264 -threads 1 -pix_fmt yuv420p -bf 0 " + options + " -f h264 -");
}

std::vector<Buffer> PacketizeH264(std::span<const uint8_t> stream, uint16_t firstSequence) {
    // Written to a pipe the packets have no framing, so they are found by their source identifier.
    constexpr std::array<uint8_t, 4> kSsrc{0x5A, 0xC3, 0x96, 0xE1};
    constexpr int kSsrcOffset = 8;
    const Buffer output = RunFfmpeg(
        "-f h264 -i - -c copy -bsf:v setts=ts=N*3600 -f rtp -payload_type 96 -ssrc 1522767585 -seq " +
            std::to_string(firstSequence) + " -packetsize 1000 -rtpflags skip_rtcp -sdp_file /dev/null -",
        stream);

    std::vector<Buffer> packets;
    for (auto start = output.begin(); output.end() - start > kSsrcOffset;) {
        auto end = std::search(start + kSsrcOffset + 1, output.end(), kSsrc.begin(), kSsrc.end());
        if (end != output.end()) end -= kSsrcOffset;
        packets.emplace_back(start, end);
        start = end;
    }
    return packets;
}

std::vector<std::string> DecodeH264(std::span<const uint8_t> stream) {
    const Buffer output = RunFfmpeg("-f h264 -i - -fps_mode passthrough -f framemd5 -", stream);
    std::istringstream lines(std::string(output.begin(), output.end()));
    std::vector<std::string> checksums;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with('#')) checksums.push_back(line.substr(line.rfind(' ') + 1));
    }
    return checksums;
}

Buffer MakeRtpPacket(const RtpFields& fields, const Buffer& payload) {
    Buffer packet{0x80, static_cast<uint8_t>(fields.payloadType | (fields.marker ? 0x80 : 0))};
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
    const auto lengthAt = [&frame](size_t at) {
        return size_t{frame[at]} | size_t{frame[at + 1]} << 8 | size_t{frame[at + 2]} << 16;
    };
    const size_t size = frame.size();
    if (size < 32 || size < 32u + frame[22] || std::memcmp(&frame[0], "QZAV", 4) != 0 ||
        std::memcmp(&frame[size - 8], "qzav", 4) != 0 || lengthAt(12) != size || lengthAt(size - 4) != size) {
        ADD_FAILURE() << "not a QZAV frame";
        return {};
    }
    return {frame.begin() + 24 + frame[22], frame.end() - 8};
}

}  // namespace velkor_test
