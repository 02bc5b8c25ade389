#include "support/device/Wire.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace velkor_test {
namespace {

static_assert(std::endian::native == std::endian::little && sizeof(PacketHeader) == kPacketHeaderSize,
              "headers are copied to and from the wire as they lie in memory");

std::string ProbeRequest() {
    std::string probe(kPacketHeaderSize, '\0');
    probe[0] = '\xA0';
    probe[24] = 5;
    return probe;
}

}  // namespace

std::vector<WirePacket> CutIntoPackets(const WireMessage& message, uint32_t session, uint32_t requestId,
                                       size_t chunkSize) {
    const std::string bytes = message.json + message.binary;
    std::vector<WirePacket> packets;
    size_t position = 0;
    do {
        std::string body = bytes.substr(position, chunkSize);
        const PacketHeader header{.session = session,
                                  .requestId = requestId,
                                  .chunkLength = static_cast<uint32_t>(body.size()),
                                  .chunkIndex = static_cast<uint32_t>(packets.size()),
                                  .jsonLength = static_cast<uint32_t>(message.json.size()),
                                  .binaryLength = static_cast<uint32_t>(message.binary.size())};
        position += body.size();
        packets.push_back({header, std::move(body)});
    } while (position < bytes.size());
    return packets;
}

std::string ToBytes(const std::vector<WirePacket>& packets) {
    std::string bytes;
    for (const auto& packet : packets) {
        bytes.append(reinterpret_cast<const char*>(&packet.header), kPacketHeaderSize).append(packet.body);
    }
    return bytes;
}

std::string ProbeAnswer(std::optional<uint16_t> port) {
    std::string answer(kPacketHeaderSize, '\0');
    answer[0] = '\xB0';
    if (port) {
        answer[8] = 1;
        answer[9] = 0x0A;
        std::memcpy(&answer[21], &*port, sizeof *port);
    }
    return answer;
}

std::vector<MessageReader::Item> MessageReader::Feed(std::string_view bytes) {
    std::vector<Item> items;
    unread_ += bytes;
    std::string_view rest = unread_;
    while (!broken_ && rest.size() >= kPacketHeaderSize) {
        PacketHeader header;
        std::memcpy(&header, rest.data(), kPacketHeaderSize);
        if (header.magic != kPacketMagic && rest.starts_with(ProbeRequest())) {
            items.push_back({.kind = Item::Kind::kProbe});
            rest.remove_prefix(kPacketHeaderSize);
        } else if (header.magic != kPacketMagic || header.headerLength != kPacketHeaderSize) {
            items.push_back(Violation("bytes that are no packet header"));
        } else if (rest.size() >= kPacketHeaderSize + header.chunkLength) {
            if (auto item = AddChunk(header, rest.substr(kPacketHeaderSize, header.chunkLength))) {
                items.push_back(std::move(*item));
            }
            rest.remove_prefix(kPacketHeaderSize + header.chunkLength);
        } else {
            break;
        }
    }
    unread_.erase(0, unread_.size() - rest.size());
    return items;
}

std::optional<MessageReader::Item> MessageReader::AddChunk(const PacketHeader& header,
                                                           std::string_view body) {
    Partial& partial = partials_[header.requestId];
    if (header.chunkIndex != partial.packets.size()) return Violation("a chunk out of order");
    partial.packets.push_back(header);
    partial.bytes += body;

    const PacketHeader& first = partial.packets.front();
    if (header.jsonLength != first.jsonLength || header.binaryLength != first.binaryLength) {
        return Violation("totals that change within a message");
    }
    const uint64_t total = uint64_t{header.jsonLength} + header.binaryLength;
    if (partial.bytes.size() > total) return Violation("more bytes than announced");
    if (partial.bytes.size() < total) return std::nullopt;

    Item item{
        .message = {partial.bytes.substr(0, header.jsonLength), partial.bytes.substr(header.jsonLength)},
        .packets = std::move(partial.packets)};
    partials_.erase(header.requestId);
    return item;
}

MessageReader::Item MessageReader::Violation(std::string what) {
    broken_ = true;
    return {.kind = Item::Kind::kViolation, .violation = std::move(what)};
}

}  // namespace velkor_test
