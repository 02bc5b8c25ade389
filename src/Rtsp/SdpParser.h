// The session description of a DESCRIBE reply, read leniently: a line that does not read is logged and
// dropped, and the lines after it are read as usual.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VELKOR {

struct SdpOrigin {
    std::string userName;
    uint64_t sessionId = 0;
    uint64_t sessionVersion = 0;
    std::string networkType;
    std::string addressType;
    std::string address;
};

struct SdpConnection {
    std::string networkType;
    std::string addressType;
    std::string address;
    int addressCount = 0;
    uint32_t timeToLive = 0;
};

struct SdpBandwidth {
    std::string type;
    uint32_t bandwidth = 0;
};

struct SdpTime {
    uint32_t start = 0;
    uint32_t stop = 0;
};

struct SdpZone {
    uint32_t adjustment = 0;
    std::string offset;
};

struct SdpKey {
    std::string method;
    std::string key;
};

struct SdpAttribute {
    std::string name;
    std::string value;  // empty for an attribute without one
};

struct SdpMedia {
    int id = 0;  // its position from 1 once it has a control attribute
    std::string control;
    std::string type;
    uint32_t port = 0;
    int portCount = 1;
    std::string protocol;
    int lastFormat = 0;
    std::vector<std::string> formats;
    std::vector<SdpConnection> connections;
    std::vector<SdpBandwidth> bandwidths;
    std::optional<SdpKey> key;
    std::vector<SdpAttribute> attributes;
};

struct SdpSession {
    int version = 0;
    std::optional<SdpOrigin> origin;
    std::optional<std::string> name;
    std::optional<std::string> information;
    std::optional<std::string> uri;
    std::vector<std::string> emails;
    std::vector<std::string> phones;
    std::vector<SdpConnection> connections;
    std::vector<SdpBandwidth> bandwidths;
    std::vector<SdpTime> times;
    std::optional<std::vector<SdpZone>> zones;
    std::optional<SdpKey> key;
    std::vector<SdpAttribute> attributes;
    std::vector<SdpMedia> media;
};

enum SdpMediaKind : int { kSdpAudio = 0, kSdpVideo = 1, kSdpOtherMedia = 2 };

// The packetizations that a session can offer.
enum SdpPacketization : int { kSdpPlainRtp = 0, kSdpQzPacketization = 1, kSdpOtherPacketization = 5 };

// One description at a time. Not thread-safe.
class CSdpParser {
public:
    static constexpr size_t kMaxTextLength = 2047;

    // A length of 0 or below means up to the terminator. Drops the previous description first.
    int Parse(const char* text, int length);
    int Assign(const CSdpParser& other);

    int GetMediaCount() const { return static_cast<int>(session_.media.size()); }
    // These take a position from 0.
    int GetMediaId(int position) const;
    const char* GetMediaControl(int position) const;
    // These take a media id.
    int GetMediaKind(int id) const;
    int GetMediaPort(int id) const;
    const char* GetMediaProtocol(int id) const;
    int GetPacketization() const;

    const SdpSession& Session() const { return session_; }

private:
    const SdpMedia* MediaOf(int id) const;
    bool ParseLine(std::string_view line);

    SdpSession session_;
    std::string text_;
};

}  // namespace VELKOR
