// Which replies the RTSP client takes at each point of its session, and where each one leads.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "Rtsp/RtspReqParser.h"

namespace VELKOR {

class CRtspClient;

// Every reply operation answers the index of the state to go to, or -1 when the reply is not taken.
class IRtspState {
public:
    virtual ~IRtspState() = default;
    virtual int OnDescribeReply(const RtspReplyInfo&, std::string_view) { return -1; }
    virtual int OnSetupReply(const RtspReplyInfo&, std::string_view) { return -1; }
    virtual int OnPlayReply(const RtspReplyInfo&, std::string_view) { return -1; }
    virtual int OnTeardownReply(const RtspReplyInfo&, std::string_view) { return -1; }
    virtual int OnOptionsReply(const RtspReplyInfo&, std::string_view) { return -1; }
};

// Before the first SETUP has been answered, and after a connection was lost.
class CInitState final : public IRtspState {
public:
    explicit CInitState(CRtspClient& client) : client_(client) {}
    int OnDescribeReply(const RtspReplyInfo& info, std::string_view text) override;
    int OnSetupReply(const RtspReplyInfo& info, std::string_view text) override;
    int OnOptionsReply(const RtspReplyInfo& info, std::string_view text) override;

private:
    CRtspClient& client_;
};

// From the first SETUP reply on.
class CPlayState final : public IRtspState {
public:
    explicit CPlayState(CRtspClient& client) : client_(client) {}
    int OnSetupReply(const RtspReplyInfo& info, std::string_view text) override;
    int OnPlayReply(const RtspReplyInfo& info, std::string_view text) override;

private:
    CRtspClient& client_;
};

class COtherState final : public IRtspState {
public:
    explicit COtherState(CRtspClient& client) : client_(client) {}
    int OnTeardownReply(const RtspReplyInfo& info, std::string_view text) override;

private:
    CRtspClient& client_;
};

// Not thread-safe: it runs in the turn of the connection's notices.
class CRtspStateMachine {
public:
    enum StateIndex : int { kInit = 0, kPlay = 1, kOther = 2 };

    explicit CRtspStateMachine(CRtspClient& client);

    // 0 when the reply was taken, -1 when it was not or its handler failed.
    int Dispatch(const RtspReplyInfo& info, std::string_view text);
    void Select(int index) { current_ = index; }
    int Current() const { return current_; }

private:
    std::array<std::unique_ptr<IRtspState>, 3> states_;
    int current_ = kInit;
};

}  // namespace VELKOR
