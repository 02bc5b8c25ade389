// What an RTSP server sends on the live-view connection: replies, their SDP, and interleaved RTP packets,
// cut from the stream as they arrive. The first byte sets how many bytes each receive brings.
#include <algorithm>

#include "IOCP/StreamBuffer.h"
#include "RTP/RtpPacket.h"
#include "Rtsp/RtspReqParser.h"
#include "Rtsp/RtspTcpClient.h"
#include "Rtsp/SdpParser.h"

using namespace VELKOR;

namespace {

// The parser knows a reply's method by the CSeq of the request that it recorded.
void SendRequests(CRtspReqParser& parser) {
    parser.SetURL("rtsp://127.0.0.1:554/live?channel=1");
    (void)parser.BuildOptions();
    (void)parser.BuildDescribe();
    (void)parser.BuildSetup({.control = "trackID=0"}, nullptr);
    (void)parser.BuildPlay(0, -1, 1, 0);
    (void)parser.BuildTeardown();
}

void ReadReplies(CRtspReqParser& parser, std::string_view text) {
    while (!text.empty()) {
        RtspReplyInfo info;
        const int length = parser.FrameReply(text, info);
        if (length <= 0) return;
        if (parser.ParseData(text.substr(0, static_cast<size_t>(length)), &info) == 0) {
            const std::string content = parser.GetContent();
            CSdpParser sdp;
            if (!content.empty() && sdp.Parse(content.c_str(), static_cast<int>(content.size())) == 0) {
                for (int position = 0; position < sdp.GetMediaCount(); ++position) {
                    (void)sdp.GetMediaPort(sdp.GetMediaId(position));
                }
            }
            (void)parser.Transport();
            (void)parser.RtpInfo();
            (void)parser.BaseUrl();
        }
        text.remove_prefix(static_cast<size_t>(length));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t receiveSize = data[0] * 16 + 1;
    Bytes input(data + 1, size - 1);

    CRtspReqParser parser;
    SendRequests(parser);
    NET_TOOL::StreamBuffer stream;
    if (!stream.Resize(4096)) return 0;
    while (!input.empty()) {
        input = input.subspan(stream.Append(input.first(std::min(receiveSize, input.size()))));
        for (Bytes message = CRtspTcpClient::CutMessage(stream); !message.empty();
             message = CRtspTcpClient::CutMessage(stream)) {
            if (message[0] == '$') {
                (void)RtpPacket::Parse(message.subspan(CRtspTcpClient::kInterleaveHeaderLength));
            } else if (message.size() <= CRtspReqParser::kMaxReplyLength) {
                ReadReplies(parser, AsText(message));
            }
        }
        if (stream.Unread().size() == stream.Capacity()) stream.Clear();
    }
    return 0;
}
