#pragma once

#include <velkor/logs.h>

#include "core/DeviceObject.h"
#include "core/FunMdl.h"
#include "core/HandleTable.h"

namespace VELKOR {

class LogQuery;

// Searches of the devices' own logs.
// An operation that needs no state of the module is static.
class CQueryLogFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    // Both forget searches without telling the devices, which forget them with the session.
    int Stop() override;
    int ReleaseDevice(CDevice& device) override;

    HandleOrError QueryLog(CDevice& device, const LogQueryCondition* condition, int waitMs);
    int GetNextLog(VK_HANDLE handle, const NextLogParam* in, NextLogResult* out, int waitMs);
    int QueryLogCount(VK_HANDLE handle, LogCountResult* out, int waitMs);
    // The handle is closed whatever the device answers.
    int StopQueryLog(VK_HANDLE handle);

    // A device "log" object, destroyed when the result goes unless it is released to a search.
    static DeviceObject CreateInstance(CDevice& device);
    static int ClearLog(CDevice& device, int waitMs);
    static int GetLogCaps(CDevice& device, LogCaps* host, int waitMs);

private:
    HandleTable<LogQuery> queries_;
};

}  // namespace VELKOR
