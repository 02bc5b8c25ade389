#include "RTP/RtpPacket.h"

namespace VELKOR {

std::optional<RtpPacket> RtpPacket::Parse(Bytes bytes) {
    constexpr uint8_t kHasPadding = 0x20;
    constexpr uint8_t kHasExtension = 0x10;
    constexpr uint8_t kSourceCount = 0x0F;
    constexpr size_t kWord = 4;

    if (bytes.size() <= kRtpHeaderLength) return std::nullopt;

    size_t header = kRtpHeaderLength + kWord * (bytes[0] & kSourceCount);
    if (bytes[0] & kHasExtension) {
        header += kWord;
        if (header <= bytes.size()) header += kWord * LoadBigEndian<uint16_t>(&bytes[header - 2]);
    }
    const size_t overhead = header + (bytes[0] & kHasPadding ? bytes.back() : 0);

    return RtpPacket{
        .marker = (bytes[1] & kRtpMarker) != 0,
        .payloadType = static_cast<uint8_t>(bytes[1] & ~kRtpMarker),
        .sequence = LoadBigEndian<uint16_t>(&bytes[2]),
        .timestamp = LoadBigEndian<uint32_t>(&bytes[4]),
        .ssrc = LoadBigEndian<uint32_t>(&bytes[8]),
        .headerLength = header,
        .payload = overhead < bytes.size() ? bytes.subspan(header, bytes.size() - overhead) : Bytes{},
    };
}

}  // namespace VELKOR
