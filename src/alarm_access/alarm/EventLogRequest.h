// The request for one stored event of the device's event log.
#pragma once

#include <velkor/event_log.h>

#include "core/Request.h"

namespace VELKOR {

// Decodes the event into the detail structure of its code, in the host's buffer.
class CReqGetAlarmEventLog : public IPDU {
public:
    static constexpr std::string_view kMethod = "LogFunc.getEventLog";

    explicit CReqGetAlarmEventLog(int32_t eventId) : IPDU(kMethod), eventId_(eventId) {}

    // The host's buffer and its length come in here; the event's alarm type and the length copied go out
    // through GetResult.
    void SetResult(const EventLogResult& result) { result_ = result; }
    const EventLogResult& GetResult() const { return result_; }

private:
    bool FillParams(Json::Value& root) const override;
    int OnReply(JsonView root) override;
    int OnAttachment(JsonView root, Bytes) override { return OnReply(root); }

    const int32_t eventId_;
    EventLogResult result_{};
};

}  // namespace VELKOR
