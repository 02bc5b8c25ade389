/* One stored event of a device's event log, and the device's self-inspection. */
#ifndef VELKOR_EVENT_LOG_H
#define VELKOR_EVENT_LOG_H

#include <velkor/base.h>
#include <velkor/times.h>

typedef struct EventLogQuery {
    uint32_t dwSize;
    int32_t eventId;
} EventLogQuery;

typedef struct EventLogResult {
    uint32_t dwSize;
    int32_t alarmType; /* out: the event code's number, which names the structure in the buffer */
    void* buffer;      /* receives one of the Log...Info structures below */
    int32_t bufferLength;
    int32_t returnedLength; /* out: the size of that structure */
} EventLogResult;

/* Reads one event. Blocks. The buffer receives the detail structure of the event's code and returnedLength
 * its size.
 * Fails with VK_ERROR_INVALID_PARAM without `in` or `out`, and with VK_ERROR_BAD_REPLY when the device has no
 * such event, its code is none of the six below, or the buffer is too small for its structure (then
 * alarmType tells which it is, and so how large it is; returnedLength is left as it was, as nothing was
 * copied). */
VK_API VK_BOOL VK_GetEventLog(VK_HANDLE login, const EventLogQuery* in, EventLogResult* out, int32_t waitMs);

/* Asks the device to inspect itself. Blocks. `in` and `out` are not used. */
VK_API VK_BOOL VK_TriggerAutoInspection(VK_HANDLE login, const void* in, void* out, int32_t waitMs);

/* In the structures below, the action flag is 0 for an event that starts and 1 for any other, times are UTC,
 * and a real time is there when realTimeValid is 1. They are written whole. */

typedef struct PtzLinkInfo {
    int32_t type; /* 0 none, 1 preset, 2 tour, 3 pattern */
    int32_t value;
} PtzLinkInfo;

/* What a local alarm sets off. The channel arrays hold 1 for each channel linked. */
typedef struct EventHandlerInfo {
    uint32_t actionMask;  /* of the bits below that the device can set */
    uint32_t actionFlags; /* 0x2 record, 0x4 PTZ, 0x8 mail, 0x10 tour, 0x20 tip, 0x40 alarm out, 0x100 beep,
                             0x200 voice, 0x400 snapshot */
    uint8_t alarmOutChannels[32];
    int32_t alarmOutLatch;
    uint8_t recordChannels[32];
    int32_t recordLatch;
    uint8_t snapshotChannels[16];
    uint8_t reserved1[16];
    uint8_t tourChannels[32];
    PtzLinkInfo ptzLinks[32]; /* by channel */
    int32_t dejitter;
    uint8_t reserved2[32];
    uint8_t messageEnable;
    uint8_t mmsEnable;
    uint8_t reserved3;
    uint8_t matrixEnable;
    uint8_t reserved4[4];
    uint8_t logEnable;
    uint8_t snapshotPeriod;
    uint8_t reserved5[32];
    uint8_t mailAttachment; /* 1 video, 0 picture */
    uint8_t mailMaxSizeKb;
    uint8_t mailMaxTime;
    uint8_t reserved6[3];
} EventHandlerInfo;

/* "AlarmLocal". */
typedef struct LogAlarmLocalInfo {
    uint32_t dwSize;
    int32_t index;
    int32_t action;
    DateTimeFields time;
    int32_t senseMethod; /* the sensor's number; -1 for one that the library does not know */
    EventHandlerInfo handler;
    uint8_t reserved1[472];
    int32_t defenceAreaType; /* 1 "Intime" ... 14 "PeopleDetect"; 0 for none */
    uint32_t eventId;
    char name[32];
    uint8_t reserved2[1804];
} LogAlarmLocalInfo;

/* "ChassisIntruded". */
typedef struct LogChassisIntrudedInfo {
    uint32_t dwSize;
    int32_t action;
    DateTimeFields time;
    int32_t index;
    char readerId[32];
    uint32_t eventId;
    char serialNumber[32];
    int32_t realTimeValid;
    DateTimeFieldsMs realTime;
} LogChassisIntrudedInfo;

/* "DoorNotClosed". */
typedef struct LogDoorNotClosedInfo {
    uint32_t dwSize;
    int32_t index;
    char name[128];
    DateTimeFields time;
    int32_t action;
    uint32_t eventId;
    int32_t realTimeValid;
    DateTimeFieldsMs realTime;
} LogDoorNotClosedInfo;

/* "BreakIn". */
typedef struct LogBreakInInfo {
    uint32_t dwSize;
    int32_t index;
    char name[128];
    DateTimeFields time;
    uint32_t eventId;
    int32_t reserved1;
    int32_t realTimeValid;
    DateTimeFieldsMs realTime;
    int32_t reserved2;
} LogBreakInInfo;

/* "RepeatEnter". */
typedef struct LogRepeatEnterInfo {
    uint32_t dwSize;
    int32_t index;
    char name[128];
    DateTimeFields time;
    char cardNo[32];
    uint32_t eventId;
} LogRepeatEnterInfo;

/* "Duress". */
typedef struct LogDuressInfo {
    uint32_t dwSize;
    int32_t index;
    char name[128];
    char cardNo[32];
    DateTimeFields time;
    uint32_t eventId;
    char serialNumber[32];
    char userId[12];
    int32_t realTimeValid;
    DateTimeFieldsMs realTime;
} LogDuressInfo;

#endif
