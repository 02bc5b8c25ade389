#include "core/Net/MessageHeader.h"

#include <algorithm>

namespace VELKOR {
namespace {

constexpr uint32_t kMagic = 'Q' | 'Z' << 8 | 'I' << 16 | 'P' << 24;

uint32_t Word(Bytes frame, size_t index) {
    return LoadLittleEndian<uint32_t>(&frame[index * sizeof(uint32_t)]);
}

}  // namespace

bool HasMagic(Bytes frame) { return Word(frame, 1) == kMagic; }

MessageHeader ReadHeader(Bytes frame) {
    return {.headerLength = Word(frame, 0),
            .session = Word(frame, 2),
            .requestId = Word(frame, 3),
            .chunkLength = Word(frame, 4),
            .chunkIndex = Word(frame, 5),
            .jsonLength = Word(frame, 6),
            .binaryLength = Word(frame, 7)};
}

std::optional<Packet> ParsePacket(Bytes frame) {
    if (frame.size() < kHeaderSize || !HasMagic(frame)) return std::nullopt;
    const MessageHeader header = ReadHeader(frame);
    if (header.headerLength < kHeaderSize || header.headerLength > frame.size()) return std::nullopt;
    return Packet{header, frame.subspan(header.headerLength)};
}

std::vector<uint8_t> BuildPacket(MessageHeader header, std::string_view json, Bytes tail) {
    header.chunkLength = static_cast<uint32_t>(json.size() + tail.size());
    std::vector<uint8_t> packet(kHeaderSize + header.chunkLength);
    uint8_t* at = packet.data();
    for (const uint32_t word :
         {header.headerLength, kMagic, header.session, header.requestId, header.chunkLength,
          header.chunkIndex, header.jsonLength, header.binaryLength}) {
        StoreLittleEndian(at, word);
        at += sizeof word;
    }
    std::copy(tail.begin(), tail.end(), std::copy(json.begin(), json.end(), at));
    return packet;
}

std::vector<uint8_t> BuildWholePacket(uint32_t session, uint32_t requestId, std::string_view json) {
    return BuildPacket(
        {.session = session, .requestId = requestId, .jsonLength = static_cast<uint32_t>(json.size())}, json);
}

}  // namespace VELKOR
