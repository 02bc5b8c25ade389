#include "Rtsp/SdpParser.h"

#include <cstring>

#include "Rtsp/RtspText.h"
#include "foundation/Log.h"

namespace VELKOR {
namespace {

constexpr size_t kMaxShortText = 256;
constexpr size_t kMaxControlLength = 127;
constexpr size_t kMaxAttributeLength = 2048;
constexpr size_t kMaxFormatLength = 2046;

// Reads one line from left to right; every read fails once one has.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    bool AtEnd() const { return rest_.empty(); }
    bool Peek(char c) const { return rest_.starts_with(c); }

    // A run of printable characters other than the space; never empty.
    std::optional<std::string> Word() {
        size_t length = 0;
        while (length < rest_.size() && rest_[length] > ' ' && rest_[length] < 0x7F) ++length;
        if (length == 0) return std::nullopt;
        return Take(length);
    }
    std::string UpTo(std::string_view stops) {
        return Take(std::min(rest_.find_first_of(stops), rest_.size()));
    }
    std::string Rest() { return Take(rest_.size()); }

    bool Skip(char c) {
        if (!Peek(c)) return false;
        rest_.remove_prefix(1);
        return true;
    }

    template <class T>
    std::optional<T> Number() {
        size_t used = 0;
        const auto value = rtsp::ReadNumber<T>(rest_, &used);
        if (value) rest_.remove_prefix(used);
        return value;
    }

private:
    std::string Take(size_t length) {
        std::string taken(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return taken;
    }

    std::string_view rest_;
};

std::string Capped(std::string text, size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}

std::optional<SdpOrigin> ReadOrigin(LineReader& in) {
    SdpOrigin origin;
    origin.userName = in.UpTo(" ");
    if (!in.Skip(' ')) return std::nullopt;
    const auto id = in.Number<uint64_t>();
    if (!id || !in.Skip(' ')) return std::nullopt;
    const auto version = in.Number<uint64_t>();
    if (!version || !in.Skip(' ')) return std::nullopt;
    origin.sessionId = *id;
    origin.sessionVersion = *version;
    origin.networkType = in.UpTo(" ");
    if (!in.Skip(' ')) return std::nullopt;
    origin.addressType = in.UpTo(" ");
    if (!in.Skip(' ')) return std::nullopt;
    const auto address = in.Word();
    if (!address) return std::nullopt;
    origin.address = Capped(*address, kMaxShortText);
    return origin;
}

std::optional<SdpConnection> ReadConnection(LineReader& in, bool hasSlash) {
    SdpConnection connection;
    auto networkType = in.Word();
    if (!networkType || !in.Skip(' ')) return std::nullopt;
    auto addressType = in.Word();
    if (!addressType || !in.Skip(' ')) return std::nullopt;
    connection.networkType = std::move(*networkType);
    connection.addressType = std::move(*addressType);
    if (hasSlash) {
        connection.address = in.UpTo("/");
        in.Skip('/');
        const auto ttl = in.Number<uint32_t>();
        if (!ttl) return std::nullopt;
        connection.timeToLive = *ttl;
        if (in.Skip('/')) {
            const auto count = in.Number<int>();
            if (!count) return std::nullopt;
            connection.addressCount = *count;
        }
    } else {
        auto address = in.Word();
        if (!address) return std::nullopt;
        connection.address = std::move(*address);
    }
    return connection;
}

std::optional<SdpMedia> ReadMedia(LineReader& in) {
    SdpMedia media;
    auto type = in.Word();
    if (!type || !in.Skip(' ')) return std::nullopt;
    media.type = std::move(*type);
    const auto port = in.Number<uint32_t>();
    if (!port) return std::nullopt;
    media.port = *port;
    if (in.Skip('/')) {
        const auto count = in.Number<int>();
        if (!count) return std::nullopt;
        media.portCount = *count > 0 ? *count : 1;
    }
    if (!in.Skip(' ')) return std::nullopt;
    auto protocol = in.Word();
    if (!protocol || !in.Skip(' ')) return std::nullopt;
    media.protocol = std::move(*protocol);
    do {
        auto format = in.Word();
        if (!format || format->size() > kMaxFormatLength) return std::nullopt;
        if (const auto number = rtsp::ReadNumber<int>(*format)) media.lastFormat = *number;
        media.formats.push_back(std::move(*format));
    } while (in.Skip(' '));
    return media;
}

}  // namespace

int CSdpParser::Parse(const char* text, int length) {
    session_ = {};
    text_.clear();
    if (!text) return 0;
    const std::string_view all(text, length > 0 ? static_cast<size_t>(length) : std::strlen(text));
    if (all.empty()) return -1;

    // Only LF ends a line; a CR before it is part of no value.
    for (size_t start = 0; start < all.size();) {
        const size_t end = all.find('\n', start);
        if (end == rtsp::npos) break;
        std::string_view line = all.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        ParseLine(line);
        start = end + 1;
    }
    text_ = all.substr(0, kMaxTextLength);
    return 0;
}

int CSdpParser::Assign(const CSdpParser& other) {
    const std::string text = other.text_;
    return Parse(text.c_str(), static_cast<int>(text.size()));
}

bool CSdpParser::ParseLine(std::string_view line) {
    while (line.starts_with(' ') || line.starts_with('\t')) line.remove_prefix(1);
    if (line.size() < 2 || line[1] != '=') return false;
    LineReader in(line.substr(2));
    SdpMedia* const media = session_.media.empty() ? nullptr : &session_.media.back();

    const auto fail = [](const char* what) {
        LOG_ERROR("Failed to Parse %s", what);
        return false;
    };

    switch (line[0]) {
        case 'v': session_.version = in.Number<int>().value_or(0); return true;
        case 'o':
            if (!session_.origin) session_.origin = ReadOrigin(in);
            return session_.origin.has_value();
        case 's':
            if (session_.name) return true;
            if (in.AtEnd()) return false;
            session_.name = Capped(in.Rest(), kMaxShortText);
            return true;
        case 'i':
            if (!session_.information) session_.information = Capped(in.Rest(), kMaxShortText);
            return true;
        case 'u':
            if (!session_.uri) session_.uri = Capped(in.Rest(), kMaxShortText);
            return true;
        case 'e': session_.emails.push_back(in.Rest()); return true;
        case 'p': session_.phones.push_back(in.Rest()); return true;
        case 'c': {
            auto connection = ReadConnection(in, line.find('/') != rtsp::npos);
            if (!connection) return fail("sdp_parse_connection");
            if (media) {
                media->connections.push_back(std::move(*connection));
            } else {
                // A session has one connection; a later line replaces it.
                session_.connections.assign(1, *connection);
            }
            return true;
        }
        case 'b': {
            SdpBandwidth bandwidth{.type = in.UpTo(":")};
            const auto value = !bandwidth.type.empty() && in.Skip(':') ? in.Number<uint32_t>() : std::nullopt;
            if (!value) return fail("sdp_parse_bandwidth");
            bandwidth.bandwidth = *value;
            (media ? media->bandwidths : session_.bandwidths).push_back(std::move(bandwidth));
            return true;
        }
        case 't': {
            const auto start = in.Number<uint32_t>();
            const auto stop = start && in.Skip(' ') ? in.Number<uint32_t>() : std::nullopt;
            if (!stop) return fail("sdp_parse_time");
            session_.times.push_back({*start, *stop});
            return true;
        }
        case 'z': {
            if (session_.zones) return fail("sdp_parse_zone");
            std::vector<SdpZone> zones;
            do {
                const auto adjustment = in.Number<uint32_t>();
                auto offset = adjustment && in.Skip(' ') ? in.Word() : std::nullopt;
                if (!offset) return fail("sdp_parse_zone");
                zones.push_back({*adjustment, std::move(*offset)});
            } while (in.Skip(' '));
            session_.zones = std::move(zones);
            return true;
        }
        case 'k': {
            std::optional<SdpKey>& key = media ? media->key : session_.key;
            SdpKey read{.method = key ? std::string() : in.UpTo(": \t")};
            if (read.method.empty()) return fail("sdp_parse_key");
            if (in.Skip(':')) read.key = in.Word().value_or("");
            key = std::move(read);
            return true;
        }
        case 'a': {
            SdpAttribute attribute;
            // Only lines that end in LF are read, so every value here is delimited.
            const bool hasValue = line.find(':', 2) != rtsp::npos;
            attribute.name = in.UpTo(hasValue ? ":" : "\r\n");
            if (hasValue && in.Skip(':')) attribute.value = in.UpTo("\r\n");
            if (attribute.name.empty() || (hasValue && attribute.value.empty())) {
                return fail("sdp_parse_attribute");
            }
            attribute.name = Capped(std::move(attribute.name), kMaxAttributeLength);
            attribute.value = Capped(std::move(attribute.value), kMaxAttributeLength);
            if (media) {
                if (hasValue && attribute.name == "control") {
                    media->control = Capped(attribute.value, kMaxControlLength);
                    media->id = static_cast<int>(session_.media.size());
                }
                media->attributes.push_back(std::move(attribute));
            } else {
                session_.attributes.push_back(std::move(attribute));
            }
            return true;
        }
        case 'm': {
            auto read = ReadMedia(in);
            if (!read) return fail("sdp_parse_media");
            session_.media.push_back(std::move(*read));
            return true;
        }
        default: return true;
    }
}

const SdpMedia* CSdpParser::MediaOf(int id) const {
    for (const SdpMedia& media : session_.media) {
        if (media.id > 0 && media.id == id) return &media;
    }
    return nullptr;
}

int CSdpParser::GetMediaId(int position) const {
    if (position < 0 || position >= GetMediaCount()) return -1;
    const int id = session_.media[static_cast<size_t>(position)].id;
    return id > 0 ? id : -1;
}

const char* CSdpParser::GetMediaControl(int position) const {
    if (position < 0 || position >= GetMediaCount()) return nullptr;
    const SdpMedia& media = session_.media[static_cast<size_t>(position)];
    return media.control.empty() ? nullptr : media.control.c_str();
}

int CSdpParser::GetMediaKind(int id) const {
    const SdpMedia* const media = MediaOf(id);
    if (media && media->type == "video") return kSdpVideo;
    if (media && media->type == "audio") return kSdpAudio;
    return kSdpOtherMedia;
}

int CSdpParser::GetMediaPort(int id) const {
    const SdpMedia* const media = MediaOf(id);
    return media ? static_cast<int>(media->port) : -1;
}

const char* CSdpParser::GetMediaProtocol(int id) const {
    const SdpMedia* const media = MediaOf(id);
    return media ? media->protocol.c_str() : nullptr;
}

int CSdpParser::GetPacketization() const {
    for (const SdpAttribute& attribute : session_.attributes) {
        if (attribute.name.starts_with("packetization-supported")) {
            return attribute.value.starts_with("QZ") ? kSdpQzPacketization : kSdpOtherPacketization;
        }
    }
    return kSdpPlainRtp;
}

}  // namespace VELKOR
