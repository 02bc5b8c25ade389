#pragma once

#include <cstdint>
#include <optional>

#include "foundation/Bytes.h"

namespace VELKOR {

inline constexpr size_t kRtpHeaderLength = 12;

// Byte 0 of a version 2 header without padding, extension or contributing sources.
inline constexpr uint8_t kRtpPlainHeader = 0x80;
inline constexpr uint8_t kRtpMarker = 0x80;

inline constexpr uint8_t kRtpVideoPayload = 96;  // H.264
inline constexpr uint8_t kRtpAudioPayload = 97;

// A view of an RTP packet (RFC 3550).
struct RtpPacket {
    bool marker = false;
    uint8_t payloadType = 0;
    uint16_t sequence = 0;
    uint32_t timestamp = 0;
    uint32_t ssrc = 0;
    size_t headerLength = 0;  // with contributing sources and extension, as the packet claims it
    Bytes payload;            // empty when header and padding leave none

    // Empty unless something follows the fixed header.
    static std::optional<RtpPacket> Parse(Bytes bytes);

    bool IsMedia() const { return payloadType == kRtpVideoPayload || payloadType == kRtpAudioPayload; }
};

}  // namespace VELKOR
