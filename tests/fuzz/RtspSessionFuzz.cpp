// A whole live-view session as the server leads it: each reply moves the client on (OPTIONS, DESCRIBE and its
// SDP, a SETUP per stream, PLAY), and what follows PLAY is media. The client is connected for real to a
// loopback server that takes its requests and says nothing; the fuzzer speaks in its place. Every message is
// a 2-byte big-endian length and the text or packet.
#include <memory>

#include "IOCP/TPNetworkManager.h"
#include "Rtsp/RtspClient.h"
#include "support/device/LoopbackServer.h"

using namespace VELKOR;

namespace {

class Sink final : public CRtspData {
public:
    int OnRtspData(const uint8_t*, size_t) override { return 1; }
};

struct Server {
    Server() {
        if (!network.Start(1)) __builtin_trap();
        url = "rtsp://127.0.0.1:" + std::to_string(listener.Port()) + "/live?channel=1";
    }
    NET_TOOL::TPNetworkManager network;
    velkor_test::LoopbackServer listener{false, 0, [](velkor_test::ConnectionId, std::string_view) {}};
    std::string url;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server server;
    const auto client = std::make_shared<CRtspClient>(server.network);
    if (client->Start(server.url, std::make_shared<Sink>()) != 1) __builtin_trap();
    for (Bytes input(data, size); input.size() >= 2;) {
        const size_t length = std::min<size_t>(input[0] << 8 | input[1], input.size() - 2);
        const Bytes message = input.subspan(2, length);
        input = input.subspan(2 + length);
        if (message.empty()) continue;
        if (message[0] == 'R') {
            if (message.size() <= CRtspReqParser::kMaxReplyLength && client->OnReceive(AsText(message)) < 0)
                break;
        } else {
            client->OnMediaData(message);
        }
    }
    client->Stop();
    return 0;
}
