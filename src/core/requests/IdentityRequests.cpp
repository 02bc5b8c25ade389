#include "core/requests/IdentityRequests.h"

#include "foundation/JsonFields.h"
#include "foundation/Names.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

template <class SlotQuery>
int CountSlots(CDevice& device, const DeviceObject& alarm, int32_t& count, int waitMs) {
    if (!IsMethodSupported(device, SlotQuery::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    return alarm.Ask(SlotQuery(), count, waitMs);
}

}  // namespace

void ReadDeviceClass(JsonView params, int32_t& deviceClass) {
    deviceClass = DeviceClassFromName(params["type"].AsText());
}

void ReadDeviceType(JsonView params, std::string& type) { type = params["type"].AsText(); }

void ReadSoftwareVersion(JsonView params, SoftwareVersionInfo& info) {
    const JsonView version = params["version"];
    Read(version["Version"], info.version);
    Read(version["WebVersion"], info.webVersion);

    NetTime built{};
    Read(version["BuildDate"], built);
    info.buildDate = {.dwSize = sizeof built, .year = built.year, .month = built.month, .day = built.day};
}

void ReadVideoInputChannels(JsonView params, int32_t& count) { Read(params["channels"], count); }
void ReadAlarmInSlots(JsonView params, int32_t& count) { Read(params["inputs"], count); }
void ReadAlarmOutSlots(JsonView params, int32_t& count) { Read(params["outputs"], count); }

DeviceObject OpenMagicBox(CDevice& device) {
    return DeviceObject::Open<CReqMagicBoxDestroy>(device, CReqMagicBoxInstance());
}

DeviceObject OpenAlarmObject(CDevice& device) {
    return DeviceObject::Open<CReqAlarmDestroy>(device, CReqAlarmInstance());
}

int GetDeviceType(CDevice& device, std::string& type, int waitMs) {
    return Ask(device, CReqGetDeviceType(), type, waitMs);
}

int GetDeviceClassAndType(CDevice& device, int32_t& deviceClass, std::span<char> type, int waitMs) {
    const int status = Ask(device, CReqGetDeviceClass(), deviceClass, waitMs);
    if (std::string text; GetDeviceType(device, text, waitMs) == VK_OK) CopyText(text, type);
    return status;
}

int GetSoftwareVersion(CDevice& device, SoftwareVersionInfo& info, int waitMs) {
    return OpenMagicBox(device).Ask(CReqMagicBoxGetSoftwareVersion(), info, waitMs);
}

int GetVideoInputChannels(CDevice& device, int32_t& count, int waitMs) {
    return Ask(device, CReqVideoInCollect(), count, waitMs);
}

int GetAlarmInSlots(CDevice& device, const DeviceObject& alarm, int32_t& count, int waitMs) {
    return CountSlots<CReqAlarmGetInSlots>(device, alarm, count, waitMs);
}

int GetAlarmOutSlots(CDevice& device, const DeviceObject& alarm, int32_t& count, int waitMs) {
    return CountSlots<CReqAlarmGetOutSlots>(device, alarm, count, waitMs);
}

int GetAlarmSlotCounts(CDevice& device, int32_t& inputs, int32_t& outputs) {
    const DeviceObject alarm = OpenAlarmObject(device);
    if (!alarm) return alarm.Error();
    GetAlarmInSlots(device, alarm, inputs, kDefaultWait);
    return GetAlarmOutSlots(device, alarm, outputs, kDefaultWait);
}

}  // namespace VELKOR
