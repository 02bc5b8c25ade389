#include "Rtsp/RtspReqParser.h"

#include "Rtsp/RtspText.h"
#include "foundation/Log.h"

namespace VELKOR {
namespace {

using rtsp::ContainsNoCase;
using rtsp::FindNoCase;
using rtsp::LineAt;
using rtsp::npos;
using rtsp::ReadNumber;
using rtsp::UpTo;

constexpr size_t kMaxPlayUrlLength = 511;
constexpr size_t kMaxControlLength = 1023;
constexpr size_t kMaxFieldLength = 1024;
constexpr size_t kMaxAddressLength = 127;

std::string Capped(std::string_view text, size_t limit) { return std::string(text.substr(0, limit)); }

}  // namespace

std::string_view RtspMethodName(int method) {
    static constexpr std::string_view kNames[] = {"OPTIONS", "DESCRIBE", "SETUP", "PLAY", "TEARDOWN"};
    return method >= 0 && method < kRtspNoMethod ? kNames[method] : std::string_view();
}

void CRtspReqParser::SetURL(std::string_view url) {
    std::scoped_lock lock(mutex_);
    baseUrl_ = requestUrl_ = Capped(url, kMaxUrlLength);
}

int CRtspReqParser::SetReplyInfo(const RtspReplyInfo& info) {
    std::scoped_lock lock(mutex_);
    SetReplyInfoLocked(info);
    return 0;
}

void CRtspReqParser::SetReplyInfoLocked(const RtspReplyInfo& info) {
    method_ = info.method;
    status_ = info.status;
    cseq_ = static_cast<uint32_t>(info.cseq);
}

int CRtspReqParser::SetHeader(int method, const char* name, const char* value) {
    if (method < 0 || method >= kRtspNoMethod || !name) return -1;
    std::scoped_lock lock(mutex_);
    headers_[method][name] = value ? value : "";
    return 0;
}

std::string CRtspReqParser::BuildUnrecordedRequest(int method, std::string_view url, std::string_view extra1,
                                                   std::string_view extra2) {
    std::string lines;
    for (const auto& [name, value] : headers_[method])
        lines.append(name).append(": ").append(value).append("\r\n");
    ++cseq_;
    std::string request = Format("%s %s RTSP/%.1f\r\nUser-Agent: %s\r\nCSeq: %u\r\n",
                                 std::string(RtspMethodName(method)).c_str(), std::string(url).c_str(), 1.0,
                                 userAgent_.c_str(), cseq_);
    request += sessionLine_;
    request += lines;
    request += extra1;
    request += "\r\n";
    request += extra2;
    return request;
}

std::string CRtspReqParser::BuildRequest(int method, std::string_view url, std::string_view extra1,
                                         std::string_view extra2) {
    std::string request = BuildUnrecordedRequest(method, url, extra1, extra2);
    outstanding_.try_emplace(cseq_, method);
    return request;
}

std::string CRtspReqParser::BuildOptions() {
    std::scoped_lock lock(mutex_);
    return BuildRequest(kRtspOptions, requestUrl_.empty() ? "*" : baseUrl_, {}, {});
}

std::string CRtspReqParser::BuildKeepAliveRequest() {
    std::scoped_lock lock(mutex_);
    return BuildUnrecordedRequest(kRtspOptions, baseUrl_, {}, {});
}

std::string CRtspReqParser::BuildDescribe() {
    std::scoped_lock lock(mutex_);
    return BuildRequest(kRtspDescribe, requestUrl_, "Accept: application/sdp\r\n", {});
}

std::string CRtspReqParser::BuildSetup(const RtspMediaSetup& media, const RtspDestination* destination) {
    std::scoped_lock lock(mutex_);
    std::string url;
    if (media.control.find("rtsp://") != npos) {
        url = Capped(media.control, kMaxControlLength);
    } else {
        url = baseUrl_ + (baseUrl_.ends_with('/') ? "" : "/") + media.control;
    }

    const char* const token = media.profile == 1 ? "QZ" : "RTP";
    std::string transport;
    if (media.lowerTransport == kRtspOverTcp) {
        transport =
            Format("Transport: %s/AVP/TCP;unicast;interleaved=%u-%u\r\n", token, media.first, media.second);
    } else if (media.multicast && destination) {
        transport = Format("Transport: %s/AVP;multicast;destination=%s;port=%u-%u;ttl=%d \r\n", token,
                           destination->address.c_str(), media.first, media.second, destination->timeToLive);
    } else if (media.multicast) {
        transport =
            Format("Transport: %s/AVP;multicast;client_port=%u-%u \r\n", token, media.first, media.second);
    } else {
        transport =
            Format("Transport: %s/AVP;unicast;client_port=%u-%u\r\n", token, media.first, media.second);
    }
    if (media.keyManagement == 1) {
        transport += Format("keymgmt: prot=mikey; data=\"%s\"\r\n", media.keyManagementData.c_str());
    }
    return BuildRequest(kRtspSetup, url, transport, {});
}

std::string CRtspReqParser::PlayUrlLocked() const {
    std::string base = baseUrl_;
    const bool hadSlash = base.ends_with('/');
    if (hadSlash) base.pop_back();

    const size_t scheme = base.find("://");
    const size_t pathAt = scheme == npos ? npos : base.find('/', scheme + 3);
    if (pathAt == npos) return requestUrl_;

    const std::string_view path = std::string_view(base).substr(pathAt);
    const size_t found = requestUrl_.size() > 7 ? requestUrl_.find(path, 7) : npos;
    if (found == npos) return base;
    const std::string_view rest = std::string_view(requestUrl_).substr(found + path.size());
    if (rest.empty()) return hadSlash ? base + "/" : base;
    return base + (rest.starts_with('/') ? "" : "/") + std::string(rest);
}

std::string CRtspReqParser::BuildPlay(float start, float end, float scale, uint8_t scaleMode) {
    std::string lines;
    if (scale != 1.0F && scaleMode == 1) lines += Format("Scale: %.3f\r\n", static_cast<double>(scale));
    if (scale != 1.0F && scaleMode == 0) lines += Format("Speed: %.3f\r\n", static_cast<double>(scale));
    if (start >= 0 && end <= 0) lines += Format("Range: npt=%.6f-\r\n", static_cast<double>(start));
    if (start >= 0 && end > 0) {
        lines += Format("Range: npt=%.6f-%.6f\r\n", static_cast<double>(start), static_cast<double>(end));
    }
    std::scoped_lock lock(mutex_);
    return BuildRequest(kRtspPlay, Capped(PlayUrlLocked(), kMaxPlayUrlLength), lines, {});
}

std::string CRtspReqParser::BuildTeardown() {
    std::scoped_lock lock(mutex_);
    return BuildRequest(kRtspTeardown, requestUrl_, {}, {});
}

int CRtspReqParser::FrameReply(std::string_view text, RtspReplyInfo& out) {
    std::scoped_lock lock(mutex_);
    return FrameReplyLocked(text, out);
}

int CRtspReqParser::FrameReplyLocked(std::string_view text, RtspReplyInfo& out) {
    if (text.size() > kMaxReplyLength) return kFailed;
    const size_t skipped = std::min(text.find_first_not_of("\r\n "), text.size());
    const std::string_view reply = text.substr(skipped);

    const size_t headerEnd = reply.find("\r\n\r\n");
    if (headerEnd == npos) return kIncomplete;
    const std::string_view header = reply.substr(0, headerEnd + 4);

    size_t bodyLength = 0;
    if (const size_t at = FindNoCase(header, "Content-Length"); at != npos) {
        // A length that is negative or does not fit can never be met, and would only wrap the sum below.
        const auto length = rtsp::ReadHeaderNumber<uint32_t>(header, at + 14);
        if (!length || *length > kMaxReplyLength) return kFailed;
        bodyLength = *length;
    }
    const size_t length = header.size() + bodyLength;
    if (reply.size() < length) return kIncomplete;

    int cseq = -1;
    if (const size_t at = FindNoCase(header, "CSeq:"); at != npos) {
        cseq = rtsp::ReadHeaderNumber<int>(header, at + 5).value_or(-1);
    }
    int method = kRtspNoMethod;
    if (const auto found = outstanding_.find(static_cast<uint32_t>(cseq));
        cseq != -1 && found != outstanding_.end()) {
        method = found->second;
        outstanding_.erase(found);
    }
    if (cseq <= 0 && method == kRtspNoMethod) return kFailed;

    const std::string_view statusLine = LineAt(reply, 0);
    const size_t space = statusLine.find(' ');
    const auto status =
        space == npos ? std::nullopt : ReadNumber<int>(rtsp::SkipBlanks(statusLine.substr(space)));
    if (!status || *status < 0) return kFailed;

    out = {.method = method, .status = *status, .cseq = cseq};
    return static_cast<int>(length + skipped);
}

int CRtspReqParser::ParseData(std::string_view text, const RtspReplyInfo* info) {
    if (text.empty()) return kFailed;
    const size_t start = FindNoCase(text, "RTSP/");
    if (start == npos) return kNotRtsp;
    text.remove_prefix(start);

    std::scoped_lock lock(mutex_);
    if (info) {
        SetReplyInfoLocked(*info);
    } else {
        RtspReplyInfo framed;
        if (FrameReplyLocked(text, framed) < 0) return kFailed;
        SetReplyInfoLocked(framed);
    }

    if (status_ == 301 || status_ == 302) {
        if (ContainsNoCase(text, "rtsp://")) return 0;
        status_ = 400;
        return kFailed;
    }
    if (status_ == 401) {
        constexpr std::string_view kName = "WWW-Authenticate:";
        if (const size_t at = FindNoCase(text, kName); at != npos) {
            challenge_ = Capped(rtsp::SkipBlanks(LineAt(text, at + kName.size())), kMaxFieldLength);
        }
        return kChallenged;
    }
    return ParseHeadersLocked(text);
}

int CRtspReqParser::ParseHeadersLocked(std::string_view text) {
    switch (method_) {
        case kRtspOptions:
            if (const size_t at = FindNoCase(text, "Public:"); at != npos) {
                public_ = Capped(rtsp::SkipBlanks(LineAt(text, at + 7)), kMaxFieldLength);
            }
            return 0;
        case kRtspDescribe:
            if (status_ == 200) ParseDescribeLocked(text);
            if (status_ == 305) status_ = 400;
            return 0;
        case kRtspSetup: return ParseSetupLocked(text);
        case kRtspPlay: ParsePlayLocked(text); return 0;
        default: return 0;
    }
}

void CRtspReqParser::ParseDescribeLocked(std::string_view text) {
    if (const size_t at = FindNoCase(text, "Content-Base: "); at != npos) {
        const std::string value = Capped(LineAt(text, at + 14), kMaxControlLength);
        if (value.find("rtsp://") != npos) {
            baseUrl_ = value;
        } else if (const size_t scheme = requestUrl_.find("rtsp://"); scheme != npos) {
            // A relative base keeps the scheme, host and port of the URL that was asked for.
            const size_t hostEnd = requestUrl_.find('/', scheme + 7);
            const std::string origin = requestUrl_.substr(0, hostEnd);
            baseUrl_ = Capped(origin + (value.starts_with('/') ? "" : "/") + value, kMaxUrlLength);
        }
    }

    body_.clear();
    const size_t lengthAt = FindNoCase(text, "Content-Length");
    if (lengthAt == npos) {
        LOG_ERROR("Failed to Parser Content-Length");
        return;
    }
    const int length = rtsp::ReadHeaderNumber<int>(text, lengthAt + 14).value_or(0);
    if (length <= 0) {
        LOG_ERROR("Failed to get content len, %d", length);
        return;
    }
    if (const size_t bodyAt = text.find("\r\n\r\n"); bodyAt != npos) {
        body_ =
            Capped(text.substr(bodyAt + 4), std::min<size_t>(static_cast<size_t>(length), kMaxBodyLength));
    }

    const size_t typeAt = FindNoCase(text, "Content-Type");
    if (typeAt == npos) {
        LOG_ERROR("Failed to Parser Content-Type");
        return;
    }
    std::string_view type = LineAt(text, typeAt + 13);
    while (type.starts_with(' ') || type.starts_with(':')) type.remove_prefix(1);
    contentType_ = Capped(type, kMaxFieldLength);
}

namespace {

// Two numbers written "first-second" after `name`.
bool ReadPair(std::string_view text, std::string_view name, uint32_t (&pair)[2]) {
    const size_t at = FindNoCase(text, name);
    if (at == npos) return false;
    std::string_view rest = text.substr(at + name.size());
    while (!rest.empty() && (rest.front() == '=' || rest.front() == ' ')) rest.remove_prefix(1);
    size_t used = 0;
    const auto first = ReadNumber<uint32_t>(rest, &used);
    if (!first) return false;
    pair[0] = *first;
    rest.remove_prefix(used);
    if (rest.starts_with('-')) pair[1] = ReadNumber<uint32_t>(rest.substr(1)).value_or(0);
    return true;
}

}  // namespace

int CRtspReqParser::ParseSetupLocked(std::string_view text) {
    const std::string destination = transport_.destination;
    const uint32_t timeToLive = transport_.timeToLive;
    transport_ = {.destination = destination, .timeToLive = timeToLive};

    const size_t transportAt = FindNoCase(text, "Transport:");
    if (transportAt == npos) return 0;
    const std::string_view line = LineAt(text, transportAt);
    if (ContainsNoCase(text, "Transport: QZ")) transport_.profile = 1;
    if (ContainsNoCase(line, "AVP/TCP")) {
        transport_.lowerTransport = kRtspOverTcp;
    } else if (ContainsNoCase(line, "AVP")) {
        transport_.lowerTransport = kRtspOverUdp;
    } else {
        return kFailed;
    }
    if (ContainsNoCase(line, "multicast")) transport_.multicast = 1;
    if (transport_.lowerTransport == kRtspOverUdp) {
        ReadPair(line, "server_port", transport_.serverPorts);
        ReadPair(line, "client_port", transport_.clientPorts);
    } else {
        ReadPair(line, "interleaved", transport_.serverPorts);
    }
    if (transport_.multicast) {
        if (const size_t at = FindNoCase(line, "destination="); at != npos) {
            const std::string_view host = UpTo(line, at + 12, ";, \r\n");
            if (!host.empty()) {
                transport_.destination = Capped(host, kMaxAddressLength);
                ReadPair(line, "port=", transport_.serverPorts);
                if (const size_t ttl = FindNoCase(line, "ttl="); ttl != npos) {
                    transport_.timeToLive = ReadNumber<uint32_t>(line.substr(ttl + 4)).value_or(0);
                }
            }
        }
    }
    if (const size_t at = FindNoCase(line, "ssrc"); at != npos) {
        std::string_view rest = line.substr(at + 4);
        while (rest.starts_with('=') || rest.starts_with(' ')) rest.remove_prefix(1);
        transport_.ssrc = ReadNumber<uint32_t>(rest, nullptr, 16).value_or(0);
    }
    if (const size_t at = FindNoCase(text, "Session:"); at != npos) {
        sessionLine_ = Capped(UpTo(text, at, ";\r\n"), kMaxFieldLength - 2) + "\r\n";
    }
    return 0;
}

void CRtspReqParser::ParsePlayLocked(std::string_view text) {
    playCSeq_ = static_cast<int>(cseq_);
    if (!ContainsNoCase(text, "RTP-Info")) return;
    rtpInfo_.clear();
    for (size_t at = FindNoCase(text, "url="); at != npos; at = FindNoCase(text, "url=", at + 4)) {
        if (rtpInfo_.size() == kMaxRtpInfoEntries) break;
        RtpInfoEntry entry;
        const std::string_view url = UpTo(text, at + 4, ";,\r\n");
        entry.url = Capped(url, kMaxControlLength);
        std::string_view rest = text.substr(at + 4 + url.size());
        for (int parameter = 0; parameter < 2 && rest.starts_with(';'); ++parameter) {
            rest.remove_prefix(1);
            uint32_t* const target = rest.starts_with("rtptime=") ? &entry.rtpTime
                                     : rest.starts_with("seq=")   ? &entry.seq
                                                                  : nullptr;
            if (!target) break;
            rest.remove_prefix(rest.find('=') + 1);
            size_t used = 0;
            *target = ReadNumber<uint32_t>(rest, &used).value_or(0);
            rest.remove_prefix(used);
        }
        rtpInfo_.push_back(std::move(entry));
    }
}

void CRtspReqParser::ForgetSession() {
    std::scoped_lock lock(mutex_);
    sessionLine_.clear();
    outstanding_.clear();
}

std::string CRtspReqParser::GetChallenge() const {
    std::scoped_lock lock(mutex_);
    return challenge_;
}

std::string CRtspReqParser::GetContent() const {
    std::scoped_lock lock(mutex_);
    return body_;
}

std::string CRtspReqParser::BaseUrl() const {
    std::scoped_lock lock(mutex_);
    return baseUrl_;
}

std::string CRtspReqParser::SessionLine() const {
    std::scoped_lock lock(mutex_);
    return sessionLine_;
}

std::string CRtspReqParser::PublicText() const {
    std::scoped_lock lock(mutex_);
    return public_;
}

std::string CRtspReqParser::ContentType() const {
    std::scoped_lock lock(mutex_);
    return contentType_;
}

RtspTransportReply CRtspReqParser::Transport() const {
    std::scoped_lock lock(mutex_);
    return transport_;
}

std::vector<RtpInfoEntry> CRtspReqParser::RtpInfo() const {
    std::scoped_lock lock(mutex_);
    return rtpInfo_;
}

int CRtspReqParser::PlayCSeq() const {
    std::scoped_lock lock(mutex_);
    return playCSeq_;
}

int CRtspReqParser::CurrentStatus() const {
    std::scoped_lock lock(mutex_);
    return status_;
}

}  // namespace VELKOR
