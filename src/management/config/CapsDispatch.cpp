// VK_QuerySystemInfo and VK_GetDevCaps: from a capability type to the operation that answers it.
#include "alarm_access/AccessFunMdl.h"
#include "alarm_access/AlarmFunMdl.h"
#include "alarm_access/events/EventRequests.h"
#include "foundation/Log.h"
#include "management/config/ConfigFunMdl.h"
#include "management/config/HostQuery.h"
#include "management/file/FileManagerMdl.h"
#include "management/log/QueryLogFunMdl.h"

namespace VELKOR {
namespace {

// A handler gets a whole structure, whose dwSize is already its returnedLength. The input is the box channel,
// an int32_t.
int GetExAlarmBoxCaps(HostQuery& query) {
    return CAlarmFunMdl::GetExAlarmBoxCaps(query.device, static_cast<ExAlarmBoxCaps*>(query.buffer),
                                           *static_cast<const int32_t*>(query.input), query.waitMs);
}

// The speaker's capabilities are always told in this version's size, whatever the host's holds.
int SpeakGetCaps(HostQuery& query) {
    const int error = Forward<CAccessFunMdl::SpeakGetCaps>(query);
    query.returnedLength = sizeof(SpeakCapsInfo);
    return error;
}

constexpr QueryTable kSystemInfoTable = {
    // Alarm panels and access controllers.
    {VK_SYSTEM_INFO_EVENT_MANAGER, Forward<GetEventManagerCaps>},
    {VK_SYSTEM_INFO_ACCESS_CONTROL, Forward<CAlarmFunMdl::GetAccessControlCaps>},
    {VK_SYSTEM_INFO_ALARM, Forward<CAlarmFunMdl::GetAlarmCaps>},
    {VK_SYSTEM_INFO_EX_ALARM_BOX, GetExAlarmBoxCaps},
    {VK_SYSTEM_INFO_EX_ALARM, Forward<CAlarmFunMdl::GetExAlarmCaps>},

    // Speakers.
    {VK_SYSTEM_INFO_SPEAKER, SpeakGetCaps},

    // Files.
    {VK_SYSTEM_INFO_FILE_MANAGER, Forward<CFileManagerMdl::GetFileManagerCaps>},

    // The device's log.
    {VK_SYSTEM_INFO_LOG, Forward<CQueryLogFunMdl::GetLogCaps>},
};

// A handler gets the host's two pointers unchecked, and no length.
constexpr QueryTable kCapsDispatchTable = {
    {VK_DEV_CAPS_WPAN, Forward<CConfigFunMdl::GetLowRateWPANCaps>},
};

}  // namespace

int CConfigFunMdl::QuerySystemInfo(CDevice& device, SystemInfoParam* host) {
    if (!host) return VK_ERROR_INVALID_PARAM;
    SystemInfoParam param = WorkingCopy(*host);
    const QueryRow* row = FindRow(kSystemInfoTable, param.type);
    if (!row || !param.buffer) return VK_ERROR_INVALID_PARAM;

    HostQuery query{device, &param.boxChannel, param.buffer, param.bufferSize, param.waitMs};
    query.returnedLength = query.StructureSize();
    if (query.returnedLength < 1) return VK_ERROR_INVALID_PARAM;
    // A host's version that holds the buffer also holds the box channel.
    if (param.type == VK_SYSTEM_INFO_EX_ALARM_BOX && !param.boxFlag) host->boxChannel = param.boxChannel = 0;

    if (const int error = HandOver(*row, query)) return error;
    if (Covers(*host, &SystemInfoParam::returnedSize)) host->returnedSize = query.returnedLength;
    return VK_OK;
}

int CConfigFunMdl::GetDevCaps(CDevice& device, const DevCapsParam* host) {
    if (!host) {
        LOG_ERROR("illegal param!");
        return VK_ERROR_INVALID_PARAM;
    }
    const DevCapsParam param = WorkingCopy(*host);
    const QueryRow* row = FindRow(kCapsDispatchTable, param.type);
    if (!row) return VK_ERROR_INVALID_PARAM;
    HostQuery query{device, param.input, param.output, 0, param.waitMs};
    return row->handler(query);
}

}  // namespace VELKOR
