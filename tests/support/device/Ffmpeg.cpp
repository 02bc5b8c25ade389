/*
 * Runs the ffmpeg program to make H.264 test streams and cut them into RTP packets.
 * MakeH264Packets chains the steps: encode, feed the stream to a second run that packetizes it,
 * then split the output at the source identifier. Failure at either run gives an empty result.
 */
#include "support/device/Ffmpeg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace velkor_test {
namespace {

// Written to a pipe the packets have no framing, so they are found by their source identifier.
constexpr std::array<uint8_t, 4> kSsrc{0x5A, 0xC3, 0x96, 0xE1};
// The bytes of kSsrc read as one big-endian number, 0x5AC396E1, in decimal. The two must change
// together, or SplitRtpOutput finds no boundaries.
constexpr const char* kSsrcText = "1522767585";
// The identifier stands at byte 8 of the RTP header, after flags, sequence number and timestamp.
constexpr ptrdiff_t kSsrcOffset = 8;

}  // namespace

std::optional<Buffer> TryFfmpeg(const std::string& arguments, std::span<const uint8_t> input) {
    // popen gives a pipe in one direction only, so the input travels through a temporary file that
    // vanishes when closed.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), std::fclose);
    if (!file) return std::nullopt;
    if (!input.empty()) std::fwrite(input.data(), 1, input.size(), file.get());
    // The child reads the file itself, not this process's buffer, so unflushed bytes would be
    // missing from its input.
    std::fflush(file.get());

    const std::string command =
        "ffmpeg -nostdin -v error " + arguments + " </dev/fd/" + std::to_string(fileno(file.get()));
    FILE* const pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    Buffer output;
    for (int byte; (byte = std::fgetc(pipe)) != EOF;) output.push_back(static_cast<uint8_t>(byte));
    // A failing exit status discards whatever was written before it. Success without output gives
    // an empty buffer, not nullopt.
    if (pclose(pipe) != 0) return std::nullopt;
    return output;
}

std::string EncodeH264Arguments(const std::string& size, int frames, const std::string& options) {
    return "-f lavfi -i testsrc=size=" + size + " -frames:v " + std::to_string(frames) +
           " -c:v libx264 -threads 1 -pix_fmt yuv420p -bf 0 " + options + " -f h264 -";
}

// The raw stream carries no timestamps, so `setts` numbers them by frame: 0, 3600, 7200. RTCP
// reports are switched off because the splitter would leave them attached to a packet.
std::string PacketizeH264Arguments(uint16_t firstSequence) {
    return std::string("-f h264 -i - -c copy -bsf:v setts=ts=N*3600 -f rtp -payload_type 96 -ssrc ") +
           kSsrcText + " -seq " + std::to_string(firstSequence) +
           " -packetsize 1000 -rtpflags skip_rtcp -sdp_file /dev/null -";
}

std::vector<Buffer> SplitRtpOutput(const Buffer& output) {
    std::vector<Buffer> packets;
    for (auto start = output.begin(); output.end() - start > kSsrcOffset;) {
        // Starts one byte past the packet's own identifier, so the match is the next packet's.
        // After a packet of 100 bytes it lies at 108, and stepping back 8 gives the boundary.
        auto end = std::search(start + kSsrcOffset + 1, output.end(), kSsrc.begin(), kSsrc.end());
        if (end != output.end()) end -= kSsrcOffset;
        packets.emplace_back(start, end);
        start = end;
    }
    return packets;
}

std::vector<Buffer> MakeH264Packets(const std::string& size, int frames) {
    const auto stream = TryFfmpeg(EncodeH264Arguments(size, frames));
    const auto output = stream ? TryFfmpeg(PacketizeH264Arguments(1), *stream) : std::nullopt;
    return output ? SplitRtpOutput(*output) : std::vector<Buffer>();
}

}  // namespace velkor_test
