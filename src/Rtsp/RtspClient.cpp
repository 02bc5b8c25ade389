#include "Rtsp/RtspClient.h"

#include <algorithm>
#include <array>

#include "Rtsp/RtspText.h"
#include "foundation/Log.h"
#include "foundation/crypto/Digests.h"

namespace VELKOR {
namespace {

constexpr size_t kMaxHostLength = 63;
constexpr size_t kMaxCredentialsLength = 1023;

// A URL as the log may show it: a user name and password written into it are left out.
std::string ForLog(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    const size_t hostStart = scheme + 3;
    const size_t at = url.find('@', hostStart);
    if (at == std::string_view::npos || at > url.find('/', hostStart)) return std::string(url);
    return std::string(url.substr(0, hostStart)) + "***" + std::string(url.substr(at));
}

}  // namespace

std::optional<std::string> GetAuthorization(const RtspAuthorization& authorization) {
    if (authorization.userName.empty()) return std::nullopt;
    const std::string_view challenge = rtsp::SkipBlanks(authorization.challenge);
    size_t length = 0;
    while (length < challenge.size() && challenge[length] > ' ' && challenge[length] < 0x7F) ++length;
    if (!EqualsIgnoreCase(challenge.substr(0, length), "BASIC")) return std::nullopt;
    std::string credentials = authorization.userName + ":" + authorization.password;
    if (credentials.size() > kMaxCredentialsLength) credentials.resize(kMaxCredentialsLength);
    return "Basic " + Base64Encode(credentials);
}

std::optional<RtspUrl> ParseUrl(std::string_view url) {
    if (url.empty()) {
        LOG_ERROR("data is NULL or length is 0");
        return std::nullopt;
    }
    const size_t scheme = rtsp::FindNoCase(url, "rtsp://");
    if (scheme == rtsp::npos) {
        LOG_ERROR("rtsp:// parser failed!");
        return std::nullopt;
    }
    std::string_view rest = url.substr(scheme + 7);
    RtspUrl parsed;
    if (rest.starts_with('[')) {
        const size_t close = rest.find(']');
        if (close == rtsp::npos) {
            LOG_ERROR("ip parser failed!");
            return std::nullopt;
        }
        parsed.host = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
    } else {
        // The host ends where its port or the path begins.
        const std::string_view host = rest.substr(0, rest.find_first_of(":/?"));
        parsed.host = host;
        rest.remove_prefix(host.size());
    }
    if (parsed.host.empty() || parsed.host.size() > kMaxHostLength) {
        LOG_ERROR("ip parser failed!");
        return std::nullopt;
    }
    if (rest.starts_with(':')) {
        const auto port = rtsp::ReadNumber<int>(rest.substr(1));
        if (!port || *port <= 0 || *port > 0xFFFF) return std::nullopt;
        parsed.port = *port;
    }
    return parsed;
}

CRtspClient::~CRtspClient() {
    if (connection_) connection_->Close();
}

void CRtspClient::SetUserPassword(std::string userName, std::string password) {
    std::scoped_lock lock(mutex_);
    authorization_.userName = std::move(userName);
    authorization_.password = std::move(password);
}

int CRtspClient::Start(std::string_view url, std::shared_ptr<CRtspData> sink) {
    if (!sink || url.empty() || connection_) {
        LOG_ERROR("Parameter is invalid, pointer is null");
        return -1;
    }
    const std::string text(url);
    if (text.find("/vmq/") != std::string::npos || text.find("/monitor/") != std::string::npos) {
        LOG_ERROR("RTSP URL is wrong, URL:%s", ForLog(text).c_str());
        return -1;
    }
    const auto parsed = ParseUrl(url);
    if (!parsed) {
        LOG_ERROR("Failed to ParseUrl");
        return -1;
    }
    url_ = *parsed;
    parser_.SetURL(url);
    {
        std::scoped_lock lock(mutex_);
        sink_ = std::move(sink);
    }
    if (Connect() < 0) {
        LOG_ERROR("Failed to connect RTSP Socket");
        return -1;
    }
    started_ = true;
    if (Send(parser_.BuildOptions()) < 0) {
        LOG_ERROR("Failed to send first request");
        return -1;
    }
    return 1;
}

int CRtspClient::Connect() {
    connection_ = CRtspTcpClient::Create(network_);
    connection_->SetAutoReconnect(true);
    connection_->SetHeartbeatEnabled(true);
    connection_->SetHeartbeatInterval(kKeepAliveIntervalSeconds);
    connection_->SetHeartbeatTimeout(kSilenceSeconds);
    connection_->SetNotices(weak_from_this());
    if (!connection_->CreateRecvBuf(kReceiveBufferSize)) {
        LOG_ERROR("Failed to CreateRecvBuf");
        return -1;
    }
    if (!connection_->ConnectHost(url_.host, url_.port, kConnectTimeoutMs)) {
        LOG_ERROR("Failed to ConnectHost");
        return -1;
    }
    return 0;
}

int CRtspClient::Send(const std::string& request) {
    if (!connection_) {
        LOG_ERROR("m_rtsp_tcp_client is NULL!");
        return -1;
    }
    return connection_->SendText(request) == NET_TOOL::SendResult::kOk ? 0 : -1;
}

int CRtspClient::Stop() {
    started_ = false;
    playing_ = false;
    std::shared_ptr<CRtspData> sink;
    {
        std::scoped_lock lock(mutex_);
        sink.swap(sink_);
    }
    if (!connection_) return 1;
    if (connection_->IsOnline()) Send(parser_.BuildTeardown());
    // The server is to hear the TEARDOWN before it sees the connection end.
    connection_->CloseAfterSending();
    return 1;
}

int CRtspClient::KeepAlive() {
    if (!connection_ || !started_) return -1;
    // Keep-alives go out only while playing: during the handshake one would take a CSeq that the next
    // request reuses. A handshake that falls silent, or a connection lost before playing, still comes back.
    if (!playing_) {
        if (!connection_->CheckSilence()) return 1;
        return connection_->Heartbeat({}) ? 1 : 0;
    }
    return connection_->Heartbeat(parser_.BuildKeepAliveRequest()) ? 1 : 0;
}

void CRtspClient::OnRtspMessage(Bytes message) {
    if (message.size() >= 4 && AsText(message.first(4)) == "RTSP") {
        OnReceive(AsText(message));
    } else {
        OnMediaData(message);
    }
}

int CRtspClient::OnMediaData(Bytes packet) {
    if (!playing_) return 1;
    // The sink takes interleaved packets only: a request of the server's own, or a reply that does not
    // spell its protocol in capitals, would reach the host as a damaged RTP packet.
    if (packet.empty() || packet[0] != CRtspTcpClient::kInterleaveMark) {
        LOG_WARN("Dropped an RTSP message that is neither a reply nor media, length:%zu", packet.size());
        return 1;
    }
    std::shared_ptr<CRtspData> sink;
    {
        std::scoped_lock lock(mutex_);
        sink = sink_;
    }
    if (sink) sink->OnRtspData(packet.data(), packet.size());
    return 1;
}

int CRtspClient::OnReceive(std::string_view text) {
    if (text.empty() || text.size() > CRtspReqParser::kMaxReplyLength) return -1;
    // A copy of our own, on the stack: the keep-alive's replies come while media flows, and must not cost an
    // allocation each.
    std::array<char, CRtspReqParser::kMaxReplyLength> copy;
    std::copy(text.begin(), text.end(), copy.begin());
    std::string_view rest(copy.data(), text.size());
    while (!rest.empty()) {
        RtspReplyInfo info;
        const int length = parser_.FrameReply(rest, info);
        if (length == CRtspReqParser::kIncomplete) return 0;
        if (length < 0) return -1;
        const std::string_view reply = rest.substr(0, static_cast<size_t>(length));
        rest.remove_prefix(static_cast<size_t>(length));

        if (info.status == 401) {
            if (parser_.ParseData(reply, &info) != CRtspReqParser::kChallenged) {
                LOG_ERROR("Failed to ParseData");
                return -1;
            }
            if (retry_with_auth(info) < 0) {
                LOG_ERROR("Failed to retry_with_auth");
                return -1;
            }
        } else if (info.status == 301 || info.status == 302) {
            // Redirections are not followed.
            if (parser_.ParseData(reply, &info) < 0) {
                LOG_ERROR("Failed to ParseData");
                return -1;
            }
        } else if (machine_.Dispatch(info, reply) < 0) {
            LOG_ERROR("StateMachine is failed");
            return -1;
        }
    }
    return 0;
}

int CRtspClient::retry_with_auth(const RtspReplyInfo& info) {
    if (unauthorizedRetries_ >= kUnauthorizedRetries) {
        LOG_ERROR("Maximum reconnection times exceeded, m_unauth_retry_cnt:%d", unauthorizedRetries_);
        return -1;
    }
    std::optional<std::string> value;
    {
        std::scoped_lock lock(mutex_);
        authorization_.challenge = parser_.GetChallenge();
        authorization_.scheme =
            StartsWithIgnoreCase(rtsp::SkipBlanks(authorization_.challenge), "Basic") ? 1 : 0;
        authorization_.method = RtspMethodName(info.method);
        value = GetAuthorization(authorization_);
    }
    if (!value) {
        LOG_ERROR("Failed to GetAuthorization");
        return -1;
    }
    for (int method = kRtspOptions; method < kRtspNoMethod; ++method) {
        parser_.SetHeader(method, "Authorization", value->c_str());
    }
    ++unauthorizedRetries_;
    if (info.method != kRtspOptions) return -1;
    return Send(parser_.BuildOptions());
}

bool CRtspClient::ParseReply(const RtspReplyInfo& info, std::string_view text) {
    if (parser_.ParseData(text, &info) >= 0) return true;
    LOG_ERROR("Failed to ParseData, Method:%d", info.method);
    return false;
}

int CRtspClient::OnOptionsReply(const RtspReplyInfo& info, std::string_view text) {
    if (!ParseReply(info, text)) return -1;
    if (sdp_) return 0;
    return Send(parser_.BuildDescribe()) < 0 ? -1 : 0;
}

int CRtspClient::OnDescribeReply(const RtspReplyInfo& info, std::string_view text) {
    if (!ParseReply(info, text)) return -1;
    const std::string body = parser_.GetContent();
    sdp_ = std::make_unique<CSdpParser>();
    if (sdp_->Parse(body.c_str(), static_cast<int>(body.size())) < 0) {
        sdp_.reset();
        return -1;
    }
    if (init_from_sdp() < 0) {
        LOG_ERROR("Failed to init_from_sdp");
        return -1;
    }
    if (mediaCount_ == 0) return -1;
    nextMedia_ = 1;
    return SendSetup(0) < 0 ? -1 : 0;
}

int CRtspClient::init_from_sdp() {
    const int count = sdp_->GetMediaCount();
    if (count < 1) {
        LOG_ERROR("media_num is 0");
        return -1;
    }
    if (media_.size() < static_cast<size_t>(count)) media_.assign(static_cast<size_t>(count), {});
    mediaCount_ = 0;
    for (int position = 0; position < count; ++position) {
        const int id = sdp_->GetMediaId(position);
        if (id <= 0) continue;
        const int kind = sdp_->GetMediaKind(id);
        if (kind != kSdpVideo && kind != kSdpAudio) continue;
        if (mediaCount_ == 0) {
            const std::string_view protocol = sdp_->GetMediaProtocol(id) ? sdp_->GetMediaProtocol(id) : "";
            if (protocol.starts_with("RTP/AVP/TCP")) lowerTransport_ = kRtspOverTcp;
            if (protocol.starts_with("RTP/AVP/UDP")) lowerTransport_ = kRtspOverUdp;
            if (lowerTransport_ == kRtspOverUdp) {
                profile_ = kSdpPlainRtp;
            } else if (profile_ == kSdpOtherPacketization) {
                profile_ = sdp_->GetPacketization();
            }
        }
        const auto i = static_cast<uint32_t>(mediaCount_);
        const auto port = static_cast<uint32_t>(sdp_->GetMediaPort(id));
        RtspMedia& media = media_[mediaCount_++];
        media = {.id = id,
                 .setup = {.control = sdp_->GetMediaControl(position),
                           .profile = profile_,
                           .lowerTransport = lowerTransport_,
                           .first = 2 * i,
                           .second = 2 * i + 1},
                 .ports = {port, port + 1},
                 .channel = static_cast<int>(2 * i)};
    }
    return 0;
}

int CRtspClient::SendSetup(size_t index) {
    const RtspMedia& media = media_[index];
    return Send(parser_.BuildSetup(media.setup, media.setup.multicast ? &media.destination : nullptr));
}

int CRtspClient::OnSetupReply(const RtspReplyInfo& info, std::string_view text) {
    if (!ParseReply(info, text)) return -1;
    if (nextMedia_ < mediaCount_) {
        if (SendSetup(nextMedia_++) < 0) return -1;
    } else if (Send(parser_.BuildPlay(0, 0, 1.0F, 0)) < 0) {
        return -1;
    }
    return CRtspStateMachine::kPlay;
}

int CRtspClient::OnPlayReply(const RtspReplyInfo& info, std::string_view text) {
    if (!ParseReply(info, text)) return -1;
    playing_ = true;
    return CRtspStateMachine::kPlay;
}

int CRtspClient::OnTeardownReply(const RtspReplyInfo& info, std::string_view text) {
    if (!ParseReply(info, text)) return -1;
    playing_ = false;
    return CRtspStateMachine::kInit;
}

void CRtspClient::OnDisconnect() { machine_.Select(CRtspStateMachine::kInit); }

void CRtspClient::Reconnect() {
    if (!started_) return;
    // The heartbeat step has connected again; the old session died with the old connection.
    playing_ = false;
    sdp_.reset();
    nextMedia_ = 0;
    parser_.ForgetSession();
    machine_.Select(CRtspStateMachine::kInit);
    if (Send(parser_.BuildOptions()) < 0) LOG_ERROR("Failed to send first request");
}

void CRtspClientSession::SetUserPassword(std::string userName, std::string password) {
    m_internal->SetUserPassword(std::move(userName), std::move(password));
}

int CRtspClientSession::Start(std::string_view url, std::shared_ptr<CRtspData> sink) {
    const int result = m_internal->Start(url, std::move(sink));
    if (result < 0) LOG_ERROR("CRtspClientSession Start failed %s \n", ForLog(url).c_str());
    return result;
}

int CRtspClientSession::Stop() { return m_internal->Stop(); }

int CRtspClientSession::KeepAlive() { return m_internal->KeepAlive(); }

}  // namespace VELKOR
