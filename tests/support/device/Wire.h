#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The device's side of the framing. It shares no code with the library's, so that a mistake there
// cannot cancel itself out.
namespace velkor_test {

inline constexpr size_t kPacketHeaderSize = 32;
inline constexpr size_t kMaxChunkSize = 32768;
inline constexpr uint32_t kPacketMagic = 0x50495A51;  // "QZIP"

struct PacketHeader {
    uint32_t headerLength = kPacketHeaderSize;
    uint32_t magic = kPacketMagic;
    uint32_t session = 0;
    uint32_t requestId = 0;
    uint32_t chunkLength = 0;
    uint32_t chunkIndex = 0;
    uint32_t jsonLength = 0;
    uint32_t binaryLength = 0;

    bool operator==(const PacketHeader&) const = default;
};

// The header is written as it stands, whether or not it fits the body.
struct WirePacket {
    PacketHeader header;
    std::string body;
};

struct WireMessage {
    std::string json;
    std::string binary;
};

std::vector<WirePacket> CutIntoPackets(const WireMessage& message, uint32_t session, uint32_t requestId,
                                       size_t chunkSize = kMaxChunkSize);
std::string ToBytes(const std::vector<WirePacket>& packets);

// The answer to the legacy probe. Without a port it is a refusal.
std::string ProbeAnswer(std::optional<uint16_t> port);

// Turns one connection's bytes into messages. The packets of several messages may interleave.
class MessageReader {
public:
    struct Item {
        enum class Kind { kMessage, kProbe, kViolation };

        Kind kind = Kind::kMessage;
        WireMessage message;
        std::vector<PacketHeader> packets;
        std::string violation;
    };

    // What `bytes` complete, in order. Nothing follows a violation of the framing.
    std::vector<Item> Feed(std::string_view bytes);

private:
    struct Partial {
        std::vector<PacketHeader> packets;
        std::string bytes;
    };

    std::optional<Item> AddChunk(const PacketHeader& header, std::string_view body);
    Item Violation(std::string what);

    std::string unread_;
    std::map<uint32_t, Partial> partials_;  // by request id
    bool broken_ = false;
};

}  // namespace velkor_test
