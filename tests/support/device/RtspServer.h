// The RTSP side of the simulated device: a server on loopback that answers the handshake and then streams the
// RTP packets that it was given, interleaved behind the device's 6-byte header.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/device/LoopbackServer.h"

namespace velkor_test {

struct RtspServerOptions {
    bool ipv6 = false;
    uint16_t port = 0;  // 0: any free one
    // Challenges OPTIONS with Basic until it comes with these; every later request must carry them.
    std::optional<std::pair<std::string, std::string>> basicAccount;
    // Its media sections name their controls trackID=0, trackID=1, ...
    std::string sdp =
        "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=Simulated\r\nt=0 0\r\na=control:*\r\n"
        "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=control:trackID=0\r\n";
    // With a size, media leaves in pieces of it, each in a read of its own.
    size_t writeSize = 0;
};

struct RtspRequest {
    ConnectionId connection = 0;
    std::string method;
    std::string url;
    std::map<std::string, std::string> headers;  // by lower-case name
    std::string text;

    std::string Header(const std::string& lowerName) const;
};

class RtspServer {
public:
    static constexpr const char* kSessionId = "5A3C9E71";

    explicit RtspServer(RtspServerOptions options = {});

    uint16_t Port() const { return server_.Port(); }
    std::string Url(const std::string& path = "/live/main") const;

    // Sent after each PLAY reply, on its connection; the first of them in the same write as the reply.
    void SetMedia(std::vector<std::vector<uint8_t>> packets, uint8_t channel = 0);
    // Sends more on every connection that has played.
    void SendMedia(const std::vector<std::vector<uint8_t>>& packets, uint8_t channel = 0);
    void SendRaw(const std::string& bytes);
    // Answers a method with this status from now on.
    void AnswerWith(const std::string& method, int status);
    void ResetConnections();
    // Resets each of the next `count` connections at its first request, which goes unanswered.
    void DropNextConnections(int count);

    std::vector<RtspRequest> Requests();
    // Without keep-alives: an OPTIONS that carries the session is one.
    std::vector<std::string> Methods();
    // The last request of a method; an empty one when there is none.
    RtspRequest Last(const std::string& method);
    // Until `count` requests of the method have been answered, and what follows their answers sent.
    bool WaitFor(const std::string& method, size_t count = 1);
    std::vector<std::string> Violations();
    int AcceptedCount() const { return server_.AcceptedCount(); }

    // Interleaved framing: '$', the channel and the length in four bytes, most significant first.
    static std::string Interleave(const std::vector<uint8_t>& packet, uint8_t channel);

private:
    void Receive(ConnectionId connection, std::string_view bytes);
    void Serve(RtspRequest request);
    bool Authorized(const RtspRequest& request) const;

    const RtspServerOptions options_;

    std::mutex mutex_;  // guards all below
    std::condition_variable served_;
    std::map<ConnectionId, std::string> pending_;
    std::vector<RtspRequest> requests_;
    std::map<std::string, size_t> servedCounts_;  // requests answered, by method
    std::vector<std::string> violations_;
    std::map<std::string, int> statuses_;
    std::vector<std::vector<uint8_t>> media_;
    uint8_t mediaChannel_ = 0;
    std::vector<ConnectionId> playing_;
    std::set<ConnectionId> sessions_;
    std::set<ConnectionId> seen_;
    int dropping_ = 0;

    LoopbackServer server_;  // last, as its thread uses all of the above
};

}  // namespace velkor_test
