// The requests of a device's "log" object.
#pragma once

#include <vector>

#include <velkor/logs.h>

#include "core/DeviceObject.h"

namespace VELKOR {

using CReqLogInstance = InstanceRequest<"log.factory.instance">;
using CReqLogDestroy = PlainRequest<"log.destroy">;
using CReqLogClear = PlainRequest<"log.clear">;
using CReqQueryLogStop = PlainRequest<"log.stopFind">;

void ReadLogCaps(JsonView params, LogCaps& caps);
using CReqLogCap = Query<"log.getCaps", LogCaps, ReadLogCaps>;

void ReadLogCount(JsonView params, int32_t& count);
using CReqLogGetCount = Query<"log.getCount", int32_t, ReadLogCount>;

// Opens a search; its reply names it by a token.
class CReqQueryLogStart : public PlainRequest<"log.startFind"> {
public:
    explicit CReqQueryLogStart(const LogQueryCondition& condition);

    uint32_t Token() const { return token_; }

private:
    int ReadReply(JsonView params) override;

    uint32_t token_ = 0;
};

// The next records of a search: no more than were asked for, whatever the device sends.
class CReqQueryLog : public PlainRequest<"log.doFind"> {
public:
    CReqQueryLog(uint32_t token, int32_t count);

    std::vector<LogItem>& Items() { return items_; }

private:
    int ReadReply(JsonView params) override;

    const int32_t count_;
    std::vector<LogItem> items_;
};

// The params that name a search.
Json::Value TokenParams(uint32_t token);

}  // namespace VELKOR
