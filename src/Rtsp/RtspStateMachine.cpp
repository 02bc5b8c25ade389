#include "Rtsp/RtspStateMachine.h"

#include "Rtsp/RtspClient.h"
#include "foundation/Log.h"

namespace VELKOR {

int CInitState::OnDescribeReply(const RtspReplyInfo& info, std::string_view text) {
    return client_.OnDescribeReply(info, text);
}
int CInitState::OnSetupReply(const RtspReplyInfo& info, std::string_view text) {
    return client_.OnSetupReply(info, text);
}
int CInitState::OnOptionsReply(const RtspReplyInfo& info, std::string_view text) {
    return client_.OnOptionsReply(info, text);
}
int CPlayState::OnSetupReply(const RtspReplyInfo& info, std::string_view text) {
    return client_.OnSetupReply(info, text);
}
int CPlayState::OnPlayReply(const RtspReplyInfo& info, std::string_view text) {
    return client_.OnPlayReply(info, text);
}
int COtherState::OnTeardownReply(const RtspReplyInfo& info, std::string_view text) {
    return client_.OnTeardownReply(info, text);
}

CRtspStateMachine::CRtspStateMachine(CRtspClient& client)
    : states_{std::make_unique<CInitState>(client), std::make_unique<CPlayState>(client),
              std::make_unique<COtherState>(client)} {}

int CRtspStateMachine::Dispatch(const RtspReplyInfo& info, std::string_view text) {
    if (text.empty()) {
        LOG_ERROR("rtsp_buf is NULL buf_len is 0");
        return -1;
    }
    // The client hands in its own copy of the reply, which nothing writes.
    const std::string_view copy = text.substr(0, CRtspReqParser::kMaxReplyLength);

    if (info.status > 200 && info.status < 400) current_ = kInit;
    if (info.status >= 400) return -1;

    IRtspState& state = *states_[static_cast<size_t>(current_)];
    int next = 0;
    switch (info.method) {
        case kRtspOptions: next = state.OnOptionsReply(info, copy); break;
        case kRtspDescribe: next = state.OnDescribeReply(info, copy); break;
        case kRtspSetup: next = state.OnSetupReply(info, copy); break;
        case kRtspPlay: next = state.OnPlayReply(info, copy); break;
        case kRtspTeardown: next = state.OnTeardownReply(info, copy); break;
        default: return 0;  // the reply to a keep-alive
    }
    if (next < 0) return -1;
    if (next < static_cast<int>(states_.size())) current_ = next;
    return 0;
}

}  // namespace VELKOR
