// The request for one stored event of the device's event log.
#pragma once

#include <velkor/event_log.h>

#include "core/Request.h"

namespace VELKOR {

// Decodes the event into the detail structure of its code, in the host's buffer.
class CReqGetAlarmEventLog : public IPDU {
public:
    static constexpr std::string_view kMethod = "LogFunc.getEventLog";

    CReqGetAlarmEventLog(int32_t eventId, EventLogResult& result)
        : IPDU(kMethod), eventId_(eventId), result_(result) {}

private:
    bool FillParams(Json::Value& root) const override;
    int OnReply(JsonView root) override;
    int OnAttachment(JsonView root, Bytes) override { return OnReply(root); }

    const int32_t eventId_;
    EventLogResult& result_;
};

}  // namespace VELKOR
