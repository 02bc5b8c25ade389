// The text layer of the live-view RTSP client: it writes the requests, frames the replies and reads the
// headers that each method needs. It never touches a socket.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace VELKOR {

enum RtspMethod : int {
    kRtspOptions = 0,
    kRtspDescribe = 1,
    kRtspSetup = 2,
    kRtspPlay = 3,
    kRtspTeardown = 4,
    kRtspNoMethod = 5,  // a reply to a request that was never recorded, such as a keep-alive
};

// The method names as they are sent; kRtspNoMethod has none.
std::string_view RtspMethodName(int method);

struct RtspReplyInfo {
    int method = kRtspNoMethod;
    int status = 0;
    int cseq = -1;
};

enum RtspLowerTransport : int { kRtspOverTcp = 0, kRtspOverUdp = 1 };

// What one SETUP asks for.
struct RtspMediaSetup {
    std::string control;  // a URL of its own, or a path below the base URL
    int profile = 0;      // 1 asks for the maker's own packetization
    int lowerTransport = kRtspOverTcp;
    int multicast = 0;
    uint32_t first = 0;  // the interleaved channels or the ports
    uint32_t second = 0;
    int keyManagement = 0;
    std::string keyManagementData;
};

struct RtspDestination {
    std::string address;
    int timeToLive = 64;
};

// What the last SETUP reply said of the transport.
struct RtspTransportReply {
    int profile = 0;
    int lowerTransport = kRtspOverTcp;
    int multicast = 0;
    uint32_t clientPorts[2] = {};
    uint32_t serverPorts[2] = {};  // or the interleaved channels
    std::string destination;
    uint32_t timeToLive = 0;
    uint32_t ssrc = 0;
};

struct RtpInfoEntry {
    std::string url;
    uint32_t rtpTime = 0;
    uint32_t seq = 0;
};

// Thread-safe: requests are built on whichever thread needs one, replies are read on the network thread.
class CRtspReqParser {
public:
    static constexpr size_t kMaxReplyLength = 4096;
    static constexpr size_t kMaxUrlLength = 1024;
    static constexpr size_t kMaxBodyLength = 4095;
    static constexpr size_t kMaxRtpInfoEntries = 32;

    // Results of FrameReply and ParseData beside a length or 0.
    static constexpr int kFailed = -1;
    static constexpr int kNotRtsp = -3;
    static constexpr int kIncomplete = -7;
    static constexpr int kChallenged = -8;

    // Both the base URL and the request URL.
    void SetURL(std::string_view url);
    int SetReplyInfo(const RtspReplyInfo& info);
    // A header that every later request of the method carries; a null value sends it empty. -1 for a method
    // without a name or a null name.
    int SetHeader(int method, const char* name, const char* value);

    std::string BuildOptions();
    // Not recorded, so that its reply comes back without a method.
    std::string BuildKeepAliveRequest();
    std::string BuildDescribe();
    std::string BuildSetup(const RtspMediaSetup& media, const RtspDestination* destination);
    std::string BuildPlay(float start, float end, float scale, uint8_t scaleMode);
    std::string BuildTeardown();

    // The length of the first whole reply in `text`, the blanks before it included, with its method, status
    // and CSeq; kIncomplete while some of it is missing, kFailed when it is not acceptable.
    int FrameReply(std::string_view text, RtspReplyInfo& out);
    // Reads what the reply's method needs: 0, kChallenged, kNotRtsp or kFailed. Without `info` the text is
    // framed first.
    int ParseData(std::string_view text, const RtspReplyInfo* info);

    // A new connection starts a new session: the session line of the old one must not go out on it.
    void ForgetSession();

    std::string GetChallenge() const;
    std::string GetContent() const;
    std::string BaseUrl() const;
    std::string SessionLine() const;
    std::string PublicText() const;
    std::string ContentType() const;
    RtspTransportReply Transport() const;
    std::vector<RtpInfoEntry> RtpInfo() const;
    int PlayCSeq() const;
    int CurrentStatus() const;

private:
    // These need mutex_.
    // A request whose reply is framed with its method: the CSeq is recorded until the reply comes.
    std::string BuildRequest(int method, std::string_view url, std::string_view extra1,
                             std::string_view extra2);
    // The same, but the reply comes back without a method.
    std::string BuildUnrecordedRequest(int method, std::string_view url, std::string_view extra1,
                                       std::string_view extra2);
    int FrameReplyLocked(std::string_view text, RtspReplyInfo& out);
    void SetReplyInfoLocked(const RtspReplyInfo& info);
    int ParseHeadersLocked(std::string_view text);
    void ParseDescribeLocked(std::string_view text);
    int ParseSetupLocked(std::string_view text);
    void ParsePlayLocked(std::string_view text);
    std::string PlayUrlLocked() const;

    mutable std::mutex mutex_;  // guards all below
    std::string baseUrl_;
    std::string requestUrl_;
    std::map<uint32_t, int> outstanding_;  // CSeq to method
    const std::string userAgent_ = "Rtsp Client/2.0";
    int method_ = kRtspNoMethod;
    uint32_t cseq_ = 0;
    int status_ = 0;
    std::string challenge_;
    std::string public_;
    int playCSeq_ = 0;
    std::string body_;
    std::string contentType_;
    RtspTransportReply transport_;
    std::string sessionLine_;
    std::vector<RtpInfoEntry> rtpInfo_;
    std::map<std::string, std::string> headers_[kRtspNoMethod];
};

}  // namespace VELKOR
