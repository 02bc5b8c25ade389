// Media made by the ffmpeg program, for the simulated camera and for the tests. Nothing here judges a
// failure: the callers do.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkor_test {

using Buffer = std::vector<uint8_t>;

// What ffmpeg writes to its standard output, with `input` as its standard input; nothing when it fails.
std::optional<Buffer> TryFfmpeg(const std::string& arguments, std::span<const uint8_t> input = {});

// The arguments that make a moving test picture as an H.264 Annex-B stream without B frames. `options` go
// to the encoder.
std::string EncodeH264Arguments(const std::string& size, int frames, const std::string& options = "");

// The arguments that turn such a stream into RTP packets of payload type 96, and the packets in their output.
std::string PacketizeH264Arguments(uint16_t firstSequence);
std::vector<Buffer> SplitRtpOutput(const Buffer& output);

// A moving test picture as RTP packets; none when ffmpeg fails.
std::vector<Buffer> MakeH264Packets(const std::string& size, int frames);

}  // namespace velkor_test
