// The framing of the device protocol. A message is a JSON text with an optional binary tail. It travels as
// one or more packets, each a header followed by the next chunk of the message.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/Bytes.h"

namespace VELKOR {

inline constexpr size_t kHeaderSize = 32;
inline constexpr size_t kMaxChunkSize = 0x8000;

// The legacy probe and its answer are bare packets of kHeaderSize bytes, known by their first byte.
inline constexpr uint8_t kLegacyRequestTag = 0xA0;
inline constexpr uint8_t kLegacyAnswerTag = 0xB0;

// Eight little-endian words on the wire; the second is the magic "QZIP".
struct MessageHeader {
    uint32_t headerLength = kHeaderSize;
    uint32_t session = 0;
    uint32_t requestId = 0;
    uint32_t chunkLength = 0;
    uint32_t chunkIndex = 0;
    uint32_t jsonLength = 0;    // of the whole message
    uint32_t binaryLength = 0;  // of the whole message

    uint64_t TotalLength() const { return uint64_t{jsonLength} + binaryLength; }
};

// Both need kHeaderSize bytes. The header is taken as it stands: nothing in it is checked.
bool HasMagic(Bytes frame);
MessageHeader ReadHeader(Bytes frame);

// A received packet. `body` points into the frame.
struct Packet {
    MessageHeader header;
    Bytes body;
};

// Nothing when the frame is short, lacks the magic, or puts its body outside itself.
std::optional<Packet> ParsePacket(Bytes frame);

// A packet whose chunk is `json` followed by `tail`; the header's chunk length is set to match.
std::vector<uint8_t> BuildPacket(MessageHeader header, std::string_view json, Bytes tail = {});

// A message without a tail as a single packet, however long it is.
std::vector<uint8_t> BuildWholePacket(uint32_t session, uint32_t requestId, std::string_view json);

}  // namespace VELKOR
