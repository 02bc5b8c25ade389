#include "alarm_access/alarm/PanelPeripherals.h"

#include "alarm_access/alarm/AlarmObjects.h"
#include "foundation/JsonFields.h"

namespace VELKOR {
namespace {

// A true reply without "ports" says nothing, which is no answer.
class CReqCommPortGetNumOfPorts : public PlainRequest<"commPort.getNumberOfPorts"> {
public:
    int32_t& Result() { return ports_; }

private:
    int ReadReply(JsonView params) override {
        if (params["ports"].IsNull()) return VK_ERROR_FAILED;
        Read(params["ports"], ports_);
        return VK_OK;
    }

    int32_t ports_ = 0;
};

void ReadDevCommCaps(JsonView params, DevCommCaps& caps) {
    const JsonView json = params["caps"];
    GetJsonStringIfPresent(json["Mode"], caps.mode);
    if (json.Has("IsInternal")) ReadFlag(json["IsInternal"], caps.isInternal);
    GetJsonStringIfPresent(json["Bus"], caps.bus);
}

void ReadAnalogAlarmCaps(JsonView params, AnalogAlarmCaps& caps) {
    const JsonView json = params["caps"];
    ReadIfPresent(json["LocalAnalogs"], caps.localAnalogs);
    caps.defenceAreaTypeCount = ReadDefenceAreaTypes(json["DefenceAreaTypes"], caps.defenceAreaTypes);
    ReadIfPresent(json["MaxDelay"], caps.maxDelay);
}

using CReqDevCommCaps = Query<"devComm.getCaps", DevCommCaps, ReadDevCommCaps>;
// The device spells this one method of the object with a capital.
using CReqAnalogAlarmCaps = Query<"AnalogAlarm.getCaps", AnalogAlarmCaps, ReadAnalogAlarmCaps>;

}  // namespace

int GetCommPortCount(CDevice& device, int32_t& ports, int waitMs) {
    return CommPortInstance(device).Ask(CReqCommPortGetNumOfPorts(), ports, waitMs);
}

int GetDevCommCaps(CDevice& device, int32_t channel, DevCommCaps& caps, int waitMs) {
    return DevCommInstance(device, channel).Ask(CReqDevCommCaps(), caps, waitMs);
}

int GetAnalogAlarmCaps(CDevice& device, AnalogAlarmCaps* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    auto caps = MakeVersioned<AnalogAlarmCaps>();
    if (const int error = AnalogAlarmInstance(device).Ask(CReqAnalogAlarmCaps(), caps, waitMs)) return error;
    CopyVersioned(caps, *host);
    return VK_OK;
}

}  // namespace VELKOR
