// Objects of an alarm panel that no host call reaches yet: its communication ports, buses and analog
// inputs. Also what the capability readers share.
#pragma once

#include <velkor/alarm.h>

#include "core/Device.h"
#include "foundation/Json.h"

namespace VELKOR {

// The positions of "Intime", "Delay" and "Fullday" in a list of defence area types, each in the slot where
// the device lists it (0 for another name). Returns how many slots the list fills, at most eight.
int32_t ReadDefenceAreaTypes(JsonView names, int32_t (&types)[VK_MAX_DEFENCE_AREA_TYPES]);

// A communication bus. Not versioned.
struct DevCommCaps {
    char mode[32];
    int32_t isInternal;
    char bus[16];
};

struct AnalogAlarmCaps {
    uint32_t dwSize;
    uint32_t localAnalogs;
    int32_t defenceAreaTypeCount;
    int32_t defenceAreaTypes[VK_MAX_DEFENCE_AREA_TYPES];
    int32_t maxDelay;
};

int GetCommPortCount(CDevice& device, int32_t& ports, int waitMs);
// -1 for no channel in particular.
int GetDevCommCaps(CDevice& device, int32_t channel, DevCommCaps& caps, int waitMs);
int GetAnalogAlarmCaps(CDevice& device, AnalogAlarmCaps* host, int waitMs);

}  // namespace VELKOR
