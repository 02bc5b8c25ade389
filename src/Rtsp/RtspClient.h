// The live-view RTSP client: one URL over one TCP connection. It runs OPTIONS, DESCRIBE, a SETUP per audio or
// video media and PLAY, answers a Basic challenge to OPTIONS, and then hands every interleaved packet to its
// sink until it is stopped.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Rtsp/RtspData.h"
#include "Rtsp/RtspReqParser.h"
#include "Rtsp/RtspStateMachine.h"
#include "Rtsp/RtspTcpClient.h"
#include "Rtsp/SdpParser.h"

namespace VELKOR {

struct RtspAuthorization {
    std::string userName;
    std::string password;
    std::string challenge;
    std::string method;
    int scheme = 0;  // 1 for Basic
};

// "Basic " and the credentials, or nothing for another scheme or without a user name.
std::optional<std::string> GetAuthorization(const RtspAuthorization& authorization);

// Where a URL points. The path is not taken apart: requests carry the whole URL.
struct RtspUrl {
    std::string host;
    int port = 554;
};
std::optional<RtspUrl> ParseUrl(std::string_view url);

struct RtspMedia {
    int id = 0;
    RtspMediaSetup setup;
    uint32_t ports[2] = {};
    RtspDestination destination;
    int channel = 0;
};

// Start and Stop run on the host's thread, KeepAlive on the timer thread, and the rest in the turn of the
// connection's notices. Owned through std::shared_ptr.
class CRtspClient final : public IRtspConnectionOwner, public std::enable_shared_from_this<CRtspClient> {
public:
    static constexpr int kConnectTimeoutMs = 1500;
    static constexpr size_t kReceiveBufferSize = 262144;
    static constexpr int kUnauthorizedRetries = 2;
    // The keep-alive goes out at this interval, and this much silence means that the connection is lost.
    static constexpr int kKeepAliveIntervalSeconds = 30;
    static constexpr int kSilenceSeconds = 60;

    explicit CRtspClient(NET_TOOL::TPNetworkManager& network) : network_(network) {}
    ~CRtspClient();

    void SetUserPassword(std::string userName, std::string password);

    // Connects, for at most kConnectTimeoutMs, and sends OPTIONS; the rest follows as the replies come. 1, or
    // -1 when the URL is refused or the server is out of reach.
    int Start(std::string_view url, std::shared_ptr<CRtspData> sink);
    // Sends TEARDOWN and closes the connection. Once this returns the sink is called no more. 1.
    int Stop();
    // Keeps the session alive and, once the connection is lost, brings it back and plays again. -1 when the
    // client was never started or is stopped.
    int KeepAlive();

    bool IsPlaying() const { return playing_; }

    // Reply handlers of the states: 0 or 1 is the next state, -1 a failure.
    int OnOptionsReply(const RtspReplyInfo& info, std::string_view text);
    int OnDescribeReply(const RtspReplyInfo& info, std::string_view text);
    int OnSetupReply(const RtspReplyInfo& info, std::string_view text);
    int OnPlayReply(const RtspReplyInfo& info, std::string_view text);
    int OnTeardownReply(const RtspReplyInfo& info, std::string_view text);

    // One RTSP text of at most CRtspReqParser::kMaxReplyLength bytes: 0 handled or waiting, -1 failed.
    int OnReceive(std::string_view text);
    int OnMediaData(Bytes packet);

private:
    void OnRtspMessage(Bytes message) override;
    void OnDisconnect() override;
    void Reconnect() override;

    int Connect();
    // Reads what the reply's method needs; false, logged, when it does not read.
    bool ParseReply(const RtspReplyInfo& info, std::string_view text);
    int Send(const std::string& request);
    int SendSetup(size_t index);
    int init_from_sdp();
    int retry_with_auth(const RtspReplyInfo& info);

    NET_TOOL::TPNetworkManager& network_;
    RtspUrl url_;
    CRtspReqParser parser_;
    CRtspStateMachine machine_{*this};
    std::shared_ptr<CRtspTcpClient> connection_;  // fixed from Start on

    std::mutex mutex_;  // guards sink_ and authorization_
    std::shared_ptr<CRtspData> sink_;
    RtspAuthorization authorization_;

    // In the connection's turn only.
    std::unique_ptr<CSdpParser> sdp_;
    int unauthorizedRetries_ = 0;
    std::vector<RtspMedia> media_;
    size_t mediaCount_ = 0;
    size_t nextMedia_ = 0;
    int lowerTransport_ = kRtspOverTcp;
    int profile_ = kSdpOtherPacketization;

    std::atomic<bool> started_ = false;
    std::atomic<bool> playing_ = false;
};

// What the stream operation holds: a client that lives as long as it does.
class CRtspClientSession {
public:
    explicit CRtspClientSession(NET_TOOL::TPNetworkManager& network)
        : m_internal(std::make_shared<CRtspClient>(network)) {}
    ~CRtspClientSession() { Stop(); }
    CRtspClientSession(const CRtspClientSession&) = delete;
    CRtspClientSession& operator=(const CRtspClientSession&) = delete;

    void SetUserPassword(std::string userName, std::string password);
    int Start(std::string_view url, std::shared_ptr<CRtspData> sink);
    int Stop();
    int KeepAlive();

private:
    std::shared_ptr<CRtspClient> m_internal;
};

}  // namespace VELKOR
