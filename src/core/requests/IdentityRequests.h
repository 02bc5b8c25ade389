// What a device says about itself: the questions that the login and the method check ask.
// Each getter leaves its output alone when it fails.
#pragma once

#include <span>
#include <string>

#include <velkor/base.h>

#include "core/DeviceObject.h"

namespace VELKOR {

struct SoftwareVersionInfo {
    uint32_t dwSize;
    char version[64];
    NetTime buildDate;  // only the year, month and day are set
    char webVersion[64];
};

void ReadDeviceClass(JsonView params, int32_t& deviceClass);
void ReadDeviceType(JsonView params, std::string& type);
void ReadSoftwareVersion(JsonView params, SoftwareVersionInfo& info);
void ReadVideoInputChannels(JsonView params, int32_t& count);
void ReadAlarmInSlots(JsonView params, int32_t& count);
void ReadAlarmOutSlots(JsonView params, int32_t& count);

using CReqMagicBoxInstance = InstanceRequest<"magicBox.factory.instance">;
using CReqMagicBoxDestroy = PlainRequest<"magicBox.destroy">;
using CReqGetDeviceClass = Query<"magicBox.getDeviceClass", int32_t, ReadDeviceClass>;
using CReqGetDeviceType = Query<"magicBox.getDeviceType", std::string, ReadDeviceType>;
using CReqMagicBoxGetSoftwareVersion =
    Query<"magicBox.getSoftwareVersion", SoftwareVersionInfo, ReadSoftwareVersion>;

using CReqVideoInCollect = Query<"devVideoInput.factory.getCollect", int32_t, ReadVideoInputChannels>;

using CReqAlarmInstance = InstanceRequest<"alarm.factory.instance">;
using CReqAlarmDestroy = PlainRequest<"alarm.destroy">;
using CReqAlarmGetInSlots = Query<"alarm.getInSlots", int32_t, ReadAlarmInSlots>;
using CReqAlarmGetOutSlots = Query<"alarm.getOutSlots", int32_t, ReadAlarmOutSlots>;

DeviceObject OpenMagicBox(CDevice& device);
DeviceObject OpenAlarmObject(CDevice& device);

int GetDeviceType(CDevice& device, std::string& type, int waitMs);
// The result is that of the class's request; the type is asked for either way.
int GetDeviceClassAndType(CDevice& device, int32_t& deviceClass, std::span<char> type, int waitMs);
int GetSoftwareVersion(CDevice& device, SoftwareVersionInfo& info, int waitMs);
int GetVideoInputChannels(CDevice& device, int32_t& count, int waitMs);

// `alarm` is an object from OpenAlarmObject.
int GetAlarmInSlots(CDevice& device, const DeviceObject& alarm, int32_t& count, int waitMs);
int GetAlarmOutSlots(CDevice& device, const DeviceObject& alarm, int32_t& count, int waitMs);
// With the default wait. A failure to count the inputs is not reported.
int GetAlarmSlotCounts(CDevice& device, int32_t& inputs, int32_t& outputs);

}  // namespace VELKOR
