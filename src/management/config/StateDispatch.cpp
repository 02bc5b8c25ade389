// VK_QueryState: from a state type to the operation that answers it.
#include <charconv>

#include "alarm_access/AccessFunMdl.h"
#include "alarm_access/AlarmFunMdl.h"
#include "core/Device.h"
#include "management/config/ConfigFunMdl.h"
#include "management/config/DeviceIdentity.h"
#include "management/config/DeviceLists.h"
#include "management/config/DeviceState.h"
#include "management/config/HostQuery.h"

namespace VELKOR {
namespace {

// Handlers, by what the host's buffer holds.

// A versioned structure.
template <auto Operation, int32_t kMinSize = 1>
int Structure(HostQuery& query) {
    query.returnedLength = query.StructureSize();
    return query.returnedLength >= kMinSize ? query.Call(Operation) : VK_ERROR_INVALID_PARAM;
}

// A versioned structure that its module fills in place: the host learns no length of it.
template <auto Operation>
int Handed(HostQuery& query) {
    const int error = Structure<Operation>(query);
    query.returnedLength = 0;
    return error;
}

// An int32_t.
template <int (*Operation)(CDevice&, int32_t&, int), int kTooShort = VK_ERROR_INVALID_PARAM>
int Number(HostQuery& query) {
    int32_t number = 0;
    query.returnedLength = sizeof number;
    if (query.length < query.returnedLength) return kTooShort;
    if (const int error = Operation(query.device, number, query.waitMs)) return error;
    std::memcpy(query.buffer, &number, sizeof number);
    return VK_OK;
}

// An array of versioned structures.
template <class Entry, int (*Operation)(CDevice&, std::vector<Entry>&, int32_t maxCount, int)>
int Array(HostQuery& query) {
    if (query.StructureSize() < 1) return VK_ERROR_INVALID_PARAM;
    const auto host = HostArrayIn(static_cast<Entry*>(query.buffer), query.length);
    if (host.LacksStride()) return VK_ERROR_INVALID_PARAM;
    std::vector<Entry> entries;
    if (const int error = Operation(query.device, entries, host.Capacity(), query.waitMs)) return error;
    query.returnedLength = host.Fill(entries) * static_cast<int32_t>(host.Stride());
    return VK_OK;
}

template <class List, class Names>
std::unique_ptr<List> NameList(const Names& names) {
    auto list = NewVersioned<List>();
    for (const std::string_view name : names) {
        if (list->count < std::ssize(list->entries)) CopyText(name, list->entries[list->count++].name);
    }
    return list;
}

int GetAudioFormats(CDevice& device, AudioFormatCapsList& host, int waitMs) {
    constexpr int32_t kChannel = 0;
    constexpr int32_t kMainStream = 0;
    std::vector<AudioFormatCaps> formats;
    if (const int error = GetAudioEncodeFormatCaps(device, kChannel, kMainStream, formats, waitMs))
        return error;
    auto list = MakeVersioned<AudioFormatCapsList>();
    list.count = EntriesOf(list, &AudioFormatCapsList::entries).Fill(formats);
    CopyVersioned(list, host);
    return VK_OK;
}

int GetMajorApiVersion(CDevice& device, int32_t& number, int waitMs) {
    std::string text;
    if (const int error = GetAPIVersion(device, text, waitMs)) return error;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return VK_OK;
}

// A host's list holds names only when its entries are as long as this version's, or longer, and it holds all
// of them: only when it is as long as this version's list, or longer.
int GetTradeTypes(CDevice&, TradeTypeList& host, int) {
    CopyVersioned(*NameList<TradeTypeList>(std::array{"Query", "Withdraw", "ModPwd", "Transfer", "Deposit"}),
                  host);
    return VK_OK;
}

int GetSessionCounts(CDevice& device, SessionCounts& host, int) {
    const LoginOutParam login = device.LoginInfo();
    CopyVersioned(
        SessionCounts{sizeof(SessionCounts), login.videoInputCount, login.reserved[1], login.reserved[2]},
        host);
    return VK_OK;
}

int GetWorkDirectories(CDevice& device, WorkDirectoryList& host, int waitMs) {
    std::vector<std::string> names;
    if (const int error = ListWorkDirectories(device, names, waitMs)) return error;
    const auto list = NewVersioned<WorkDirectoryList>();
    list->count = static_cast<int32_t>(std::min(names.size(), std::size(list->entries)));
    for (int32_t i = 0; i < list->count; ++i) {
        if (const int error = GetWorkDirectoryInfo(device, names[i], list->entries[i], waitMs)) return error;
    }
    CopyVersioned(*list, host);
    return VK_OK;
}

int GetServices(CDevice& device, ServiceNameList& host, int waitMs) {
    std::vector<std::string> names;
    if (const int error = ListServices(device, names, waitMs)) return error;
    CopyVersioned(*NameList<ServiceNameList>(names), host);
    return VK_OK;
}

int GetRedundantPowerState(HostQuery& query) {
    return CConfigFunMdl::GetRedundantPowerState(
        query.device, static_cast<PowerSwitchStateList*>(query.buffer), query.length, query.waitMs);
}

int GetConnectionState(CDevice& device, int32_t& connected, int) {
    connected = device.IsConnected();
    return VK_OK;
}

constexpr QueryTable kStateTable = {
    {VK_STATE_VERSION, Structure<GetDeviceVersionInfo>},
    {VK_STATE_AUDIO_FORMATS, Structure<GetAudioFormats>},
    {VK_STATE_API_VERSION, Number<GetMajorApiVersion>, BufferHolds::kValue},
    {VK_STATE_TRADE_TYPES, Structure<GetTradeTypes, 0>},
    {VK_STATE_SESSION_COUNTS, Structure<GetSessionCounts>},
    {VK_STATE_REMOTE_DEVICES, Array<RemoteDeviceStatus, GetRemoteDeviceStatus>},
    {VK_STATE_VIDEO_STANDARDS, Number<GetVideoStandards>, BufferHolds::kValue},
    {VK_STATE_MAX_EXTRA_STREAMS, Number<GetMaxExtraStream>, BufferHolds::kValue},
    {VK_STATE_NET_INTERFACES, Array<NetInterfaceInfo, GetNetInterfaces>},
    {VK_STATE_WORK_DIRECTORIES, Structure<GetWorkDirectories, 0>},
    {VK_STATE_POWER, Structure<GetPowerState>},
    {VK_STATE_SERVICES, Structure<GetServices>},
    {VK_STATE_CONNECTION, Number<GetConnectionState, VK_ERROR_INVALID_HANDLE>, BufferHolds::kValue},
    // Written whole, whatever its dwSize says.
    {VK_STATE_REDUNDANT_POWER, GetRedundantPowerState, BufferHolds::kValue},

    // Alarm panels.
    {VK_STATE_ALARM_CHANNELS, Forward<CAlarmFunMdl::GetChannelsState>},
    {VK_STATE_EX_ALARM_CHANNELS, Forward<CAlarmFunMdl::GetExAlarmChannels>},
    {VK_STATE_BYPASS_MODES, Forward<CAlarmFunMdl::GetBypassMode>},
    {VK_STATE_COMM_PORT_DEVICES, Forward<CAlarmFunMdl::GetCommPortDeviceCount>},
    {VK_STATE_ACTIVATED_DEFENCE_AREAS, Forward<CAlarmFunMdl::GetActivateDefenceArea>},
    {VK_STATE_SUBSYSTEM_ACTIVATION, Forward<CAlarmFunMdl::GetSubSystemActiveStatus>},
    {VK_STATE_SUBSYSTEMS, Forward<CAlarmFunMdl::GetSubSystemState>},
    {VK_STATE_FAULTS, Forward<CAlarmFunMdl::GetFaultState>},
    {VK_STATE_DEFENCE_AREAS, Forward<CAlarmFunMdl::GetDefenceState>},

    // Doors and locks.
    {VK_STATE_DOOR, Handed<CAccessFunMdl::GetDoorStatus>},
    {VK_STATE_LOCK_VERSION, Forward<CAccessFunMdl::GetLockVersion>},
    {VK_STATE_DOOR_WORK_MODE, Handed<CAccessFunMdl::GetDoorWorkMode>},

    // Records.
    {VK_STATE_RECORD, Forward<CConfigFunMdl::GetRecord>},
    {VK_STATE_RECORD_EX, Forward<CConfigFunMdl::GetAccessCardEx>},

    // Wireless devices.
    {VK_STATE_WPAN_DEVICE_COUNT, Handed<CConfigFunMdl::GetLowRateWPANCodeIDNum>},
    {VK_STATE_WPAN_DEVICES, Handed<CConfigFunMdl::GetWPANCodeIDList>},
    {VK_STATE_WPAN_SIGNALS, Handed<CConfigFunMdl::GetWPANDevSignal>},
};

}  // namespace

int CConfigFunMdl::QueryState(CDevice& device, const QueryStateInParam* in, QueryStateOutParam* out,
                              int waitMs) {
    if (!in || !out) return VK_ERROR_INVALID_PARAM;
    const QueryStateInParam param = WorkingCopy(*in);
    const QueryStateOutParam result = WorkingCopy(*out);
    if (!result.buffer || result.bufferLength <= 0) return VK_ERROR_INVALID_PARAM;

    const QueryRow* row = FindRow(kStateTable, param.type);
    if (!row) return VK_ERROR_INVALID_TYPE;
    HostQuery query{device, param.param, result.buffer, result.bufferLength, waitMs};
    if (const int error = HandOver(*row, query)) return error;
    if (Covers(*out, &QueryStateOutParam::returnedLength)) out->returnedLength = query.returnedLength;
    return VK_OK;
}

}  // namespace VELKOR
