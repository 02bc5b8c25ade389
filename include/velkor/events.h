/* Event subscriptions, and the detail structure that comes with each kind of event.
 *
 * A host subscribes to some of a device's event codes and receives each event in its callback, with an
 * AlarmEventInfo whose `detail` points to the structure of that code, as listed below. Most details begin
 * with their own dwSize; those of the codes in the last group do not. Members that a device leaves out are 0.
 * Times of type NetTime are UTC, broken down without a time zone.
 */
#ifndef VELKOR_EVENTS_H
#define VELKOR_EVENTS_H

#include <velkor/base.h>
#include <velkor/times.h>

/* AlarmEventInfo.action */
#define VK_EVENT_STOP 0
#define VK_EVENT_START 1
#define VK_EVENT_PULSE 2
#define VK_EVENT_OTHER (-1)

/* One event as the host receives it. */
typedef struct AlarmEventInfo {
    uint32_t dwSize;
    int32_t index;  /* the channel or zone that the device names; 0 when it names none */
    char code[32];  /* as the device sent it, such as "AlarmLocal" */
    int32_t action; /* VK_EVENT_START, _STOP, _PULSE or _OTHER */
    void* detail;   /* the code's structure, or NULL when the code has none or it could not be made */
    uint32_t detailSize;
} AlarmEventInfo;

/* Runs on the library's event thread, one event after the other, for the events of every device: return
 * quickly. `code`, `info` and the detail live until it returns. It may call the library, also to stop this
 * subscription or to log out; it must not wait for another event. Events wait for it in a queue of at most
 * 64 MB, details included; the events of a push that finds the queue full are dropped, with a warning in the
 * log. */
typedef void (*SubscribeEventCallback)(VK_HANDLE login, const char* code, const AlarmEventInfo* info,
                                       void* user);

/* "All", or codes joined by "&&", such as "AlarmLocal&&VideoMotion". A code is let through when it appears
 * anywhere in the list, so "AccessControlCardOperate" lets "AccessControl" through too. */
typedef struct EventCodeList {
    uint32_t dwSize; /* a list without one holds no code */
    char codes[1024];
} EventCodeList;

typedef struct EventSubscribeParam {
    uint32_t dwSize;
    EventCodeList codes;
    SubscribeEventCallback callback; /* NULL: events are received and dropped */
    void* user;
} EventSubscribeParam;

/* Subscribes to a device's events. Blocks. The subscription outlives lost links: once the library has logged
 * in again it subscribes anew on its own. `reserved` is not read.
 * Returns NULL with VK_ERROR_INVALID_HANDLE for a login that is not valid or a missing `in`, VK_ERROR_FAILED
 * when the code list is empty or the device refuses, and VK_ERROR_UNSUPPORTED when the device gives no
 * subscription id. */
VK_API VK_HANDLE VK_Subscribe(VK_HANDLE login, const EventSubscribeParam* in, void* reserved, int32_t waitMs);

/* Ends a subscription. Blocks while the device is told. Events that were received before are still
 * delivered. Fails with VK_ERROR_INVALID_HANDLE for a subscription that is not open. */
VK_API VK_BOOL VK_StopSubscribe(VK_HANDLE subscription);

/* What an event-manager object of the device offers, for VK_SYSTEM_INFO_EVENT_MANAGER. */
typedef struct EventManagerCaps {
    uint32_t dwSize;
    int32_t reserved1[2];
    VK_BOOL alarmOutEnable;
    int32_t reserved2[3];
    VK_BOOL beepEnable;
    int32_t reserved3[3];
    VK_BOOL mmsEnable;
    VK_BOOL supportAlarmBell;
    VK_BOOL supportAccessControl;
    VK_BOOL supportAlarmServer;
    int32_t reserved4[2];
} EventManagerCaps;

/* ---- Alarm inputs, storage, power, network and arming ---- */

/* "AlarmExtended", "Emergency", "BatteryLowPower", "IPConflict", "MacConflict", "AlarmInputSourceSignal",
 * "AlarmClear", "BellStatus", "PSTNBreakLine" and "OpenDoorGroup". "VideoMotion", "VideoLoss", "VideoBlind"
 * and "RecordFailure" have no detail. */
typedef struct EventTimeInfo {
    uint32_t dwSize;
    NetTime time;
} EventTimeInfo;

/* "AlarmLocal" */
typedef struct AlarmLocalInfo {
    uint32_t dwSize;
    NetTime time;
    int32_t senseMethod; /* a sensor type; -1 for a name that the library does not know */
    uint32_t eventId;
} AlarmLocalInfo;

/* "StorageLowSpace" */
typedef struct StorageLowSpaceInfo {
    uint32_t dwSize;
    char group[64];
    char device[64];
    int64_t total VK_ALIGN8; /* bytes */
    int64_t free VK_ALIGN8;
    int32_t percent;
    NetTime time;
} StorageLowSpaceInfo;

/* "StorageNotExist" */
typedef struct StorageNotExistInfo {
    uint32_t dwSize;
    char group[64];
    NetTime time;
} StorageNotExistInfo;

/* StorageFailureInfo.error */
typedef enum StorageError {
    VK_STORAGE_ERROR_OTHER = 0,
    VK_STORAGE_ERROR_PARTITION = 1,
    VK_STORAGE_ERROR_INITIALIZE_FS = 2,
    VK_STORAGE_ERROR_READ_DATA = 3,
    VK_STORAGE_ERROR_WRITE_DATA = 4,
    VK_STORAGE_ERROR_RAID_FAILED = 5,
    VK_STORAGE_ERROR_RAID_DEGRADED = 6
} StorageError;

/* "StorageFailure" */
typedef struct StorageFailureInfo {
    uint32_t dwSize;
    char group[64];
    char device[64];
    char path[260];
    int32_t error; /* StorageError */
    NetTime time;
} StorageFailureInfo;

/* "TemperatureAlarm" */
typedef struct TemperatureAlarmInfo {
    uint32_t dwSize;
    char name[64];
    float current;
    float rangeLow;
    float rangeHigh;
    NetTime time;
} TemperatureAlarmInfo;

/* "FanSpeedAlarm" */
typedef struct FanSpeedAlarmInfo {
    uint32_t dwSize;
    char name[64];
    uint32_t current;
    uint32_t rangeLow;
    uint32_t rangeHigh;
    NetTime time;
} FanSpeedAlarmInfo;

/* "NetAbort" */
typedef struct NetAbortInfo {
    uint32_t dwSize;
    int32_t index; /* as in AlarmEventInfo */
    NetTime time;
} NetAbortInfo;

/* "PowerFault" */
typedef struct PowerFaultInfo {
    uint32_t dwSize;
    int32_t powerType; /* 0 main, 1 backup */
    int32_t fault;     /* 0: lost, the one fault that devices report */
    NetTime time;
} PowerFaultInfo;

/* "ChassisIntruded" */
typedef struct ChassisIntrudedInfo {
    uint32_t dwSize;
    NetTime time;
    char readerId[32];
    uint32_t eventId;
    char serialNumber[32];
    VK_BOOL realTimeValid;
    NetTime realTime; /* when the device knew the time of the event itself */
} ChassisIntrudedInfo;

/* How an arming or bypass change was made: 0 not said, 1 over the network, 2 keyboard, 3 remote control. */
typedef int32_t TriggerMode;

/* "ArmModeChange" */
typedef struct ArmModeChangeInfo {
    uint32_t dwSize;
    NetTime time;
    int32_t mode; /* 0 disarming, 1 arming, 3 part arming, -1 other */
    uint32_t id;
    TriggerMode triggerMode;
    uint32_t userCode;
} ArmModeChangeInfo;

/* "BypassModeChange" */
typedef struct BypassModeChangeInfo {
    uint32_t dwSize;
    NetTime time;
    VK_BOOL extended;
    int32_t mode; /* 1 bypass, 2 normal, 3 isolated, 0 other */
    uint32_t id;
    TriggerMode triggerMode;
} BypassModeChangeInfo;

/* "CIDEvent" */
typedef struct CIDEventInfo {
    uint32_t dwSize;
    NetTime time;
    char cid[32];
} CIDEventInfo;

/* "RCEmergencyCall" */
typedef struct RCEmergencyCallInfo {
    uint32_t dwSize;
    int32_t alarmType; /* 1 fire, 2 duress, 3 robber, 4 medical, 5 emergency, 0 other */
    NetTime time;
    int32_t mode; /* 1 keyboard, 2 wireless control, 0 other */
    uint32_t id;
} RCEmergencyCallInfo;

/* "BatteryPower" */
typedef struct BatteryPowerInfo {
    uint32_t dwSize;
    NetTime time;
    int32_t percent;
    float voltage;
    VK_BOOL charging;
} BatteryPowerInfo;

/* "DefenceStatusChange" */
typedef struct DefenceStatusChangeInfo {
    uint32_t dwSize;
    NetTime time;
    int32_t status; /* 1 bypass, 2 open, 3 close, 4 alarming, 0 other */
} DefenceStatusChangeInfo;

/* "ProfileAlarmTransmit" */
typedef struct ProfileAlarmTransmitInfo {
    uint32_t dwSize;
    NetTime time;
    int32_t senseMethod; /* as in AlarmLocalInfo */
    char userId[128];
    int32_t deviceSourceType; /* 1 digital, 2 analog, 3 smart lock, 0 other */
    int32_t alarmType;        /* 1 prevent removal, 2 low power, 3 key, 4 duress, 0 other */
    VK_BOOL realTimeValid;
    NetTime realTime;
} ProfileAlarmTransmitInfo;

#define VK_MODULE_LOST_MAX_ADDRESSES 256

/* "ModuleLost" */
typedef struct ModuleLostInfo {
    uint32_t dwSize;
    NetTime time;
    int32_t index;   /* as in AlarmEventInfo */
    int32_t busType; /* 1 M-BUS, 2 RS-485, 3 CAN, 4 NET, 0 other */
    int32_t addressCount;
    int32_t addresses[VK_MODULE_LOST_MAX_ADDRESSES];
    char deviceType[64];
    VK_BOOL online;
    char serialNumber[32];
} ModuleLostInfo;

/* "AutoInspection" */
typedef struct AutoInspectionInfo {
    uint32_t dwSize;
    NetTime time;
    NetTime startTime; /* as the device gives it, to the second */
    VK_BOOL checkResult;
} AutoInspectionInfo;

/* ---- Access control and intercom ---- */

/* "AccessControl" */
typedef struct AccessControlInfo {
    uint32_t dwSize;
    char name[128];
    NetTime time;
    int32_t direction;  /* 1 entry, 2 exit, 0 other */
    VK_BOOL status;     /* whether the door opened */
    int32_t cardType;   /* -1 when not given */
    int32_t openMethod; /* the device's method number plus 1, but 10 for 8 and 11 for 9; 0 when not given */
    char cardNumber[32];
    char password[64];
    char readerId[32];
    char snapshotUrl[256];
    int32_t errorCode;
    int32_t recordNumber;
    int32_t snapshotCount;
    int32_t cardStatus;
    char serialNumber[32];
    char userId[64];
    char qrCode[512];
    char callLiftFloor[16];
    char companionCards[6][32];
    int32_t companionCount;
    char citizenIdNumber[20];
    char citizenName[256];
    VK_BOOL realTimeValid;
    NetTime realTime;
} AccessControlInfo;

/* "DoorNotClosed"; "BreakIn" as BreakInInfo, which never has a real time. */
typedef struct DoorNotClosedInfo {
    uint32_t dwSize;
    char name[128];
    NetTime time;
    uint32_t eventId;
    VK_BOOL realTimeValid;
    NetTime realTime;
} DoorNotClosedInfo;
typedef DoorNotClosedInfo BreakInInfo;

/* "RepeatEnter" */
typedef struct RepeatEnterInfo {
    uint32_t dwSize;
    char name[128];
    NetTime time;
    char cardNumber[32];
    uint32_t eventId;
} RepeatEnterInfo;

/* "Duress" */
typedef struct DuressInfo {
    uint32_t dwSize;
    char name[128];
    char cardNumber[32];
    NetTime time;
    uint32_t eventId;
    char serialNumber[32];
    char userId[32];
    VK_BOOL realTimeValid;
    NetTime realTime;
} DuressInfo;

/* "DoorStatus" */
typedef struct DoorStatusInfo {
    uint32_t dwSize;
    NetTime time;
    int32_t status; /* 1 open, 2 close, 5 closed always, 6 open always, 7 normal, 0 other */
    char serialNumber[256];
    VK_BOOL realTimeValid;
    NetTime realTime;
} DoorStatusInfo;

/* "AccessSnap" */
typedef struct AccessSnapInfo {
    uint32_t dwSize;
    /* 1 card, 2 password, 3 remote, 4 button, 5 fingerprint, 6 QR code, 7 Bluetooth, 8 face, 0 other */
    int32_t snapType;
    char cardNumber[32];
    char password[64];
    char ftpUrl[260];
    int32_t snapshotCount;
    NetTime time;
    uint8_t reserved[36];
} AccessSnapInfo;

/* "Fingerprint". The packets arrive behind the event's JSON. */
typedef struct FingerprintInfo {
    uint32_t dwSize;
    NetTime time;
    char readerId[32];
    int32_t packetLength;      /* of each packet */
    int32_t packetCount;       /* of whole packets at packetData */
    const uint8_t* packetData; /* NULL when the device sent none */
    VK_BOOL collectResult;
    char cardNumber[32];
    char userId[32];
} FingerprintInfo;

/* "LockStatus" */
typedef struct LockStatusInfo {
    uint32_t dwSize;
    NetTime time;
    int32_t status; /* 1 open, 2 close, 3 abnormal, 4 fake locked, 0 other */
} LockStatusInfo;

/* "AccessControlCardOperate" */
typedef struct AccessControlCardOperateInfo {
    uint32_t dwSize;
    int32_t action; /* 1 insert, 2 update, 3 remove, 0 other */
    char cardNumber[32];
    int32_t result; /* 0 failed, 1 succeeded, 2 not said */
    char credentialHolder[16];
    int32_t userType;
    char serialNumber[32];
    int32_t index;
    int32_t taskId;
    int32_t errorCode; /* when it failed */
} AccessControlCardOperateInfo;

/* "Invite" */
typedef struct InviteInfo {
    uint32_t dwSize;
    int32_t caller; /* 1 platform, 2 leader, 3 security, 0 other */
    NetTime time;
    int32_t level;
    char remoteAddress[128];
    int32_t remotePort;
    int32_t remoteProtocol;
    char remoteUserName[128];
    char remotePassword[128]; /* as the device sent it */
    uint8_t reserved[1024];
    VK_BOOL realTimeValid;
    NetTime realTime;
} InviteInfo;

/* "IgnoreInvite" */
typedef struct IgnoreInviteInfo {
    uint32_t dwSize;
    uint8_t reserved[68];
} IgnoreInviteInfo;

/* "Hangup" */
typedef struct HangupInfo {
    uint32_t dwSize;
    NetTime time;
    char roomNumber[128];
    uint8_t reserved[36];
} HangupInfo;

/* "VTStateUpdate" */
typedef struct TalkStateUpdateInfo {
    uint32_t dwSize;
    NetTime time;
    int32_t state; /* 1 busy, 2 idle, 0 other */
    char longNumber[24];
} TalkStateUpdateInfo;

/* "HumanInside", without a dwSize. "HumanTumbleInside", "DisableLockIn" and "DisableLockOut" have a NetTime
 * as their detail. */
typedef struct HumanInsideInfo {
    int32_t number;
    NetTime time;
} HumanInsideInfo;

/* "LiftControlRequest" */
typedef struct LiftControlRequestInfo {
    uint32_t dwSize;
    int32_t reserved[2];
    NetTime time;
    int32_t method; /* the device's method number plus 1 */
    char userId[32];
    char sourceAddress[64];
} LiftControlRequestInfo;

/* "IDCardInfoCheck". Of the three dates only the year, month and day are set. */
typedef struct IDCardInfoCheckInfo {
    uint32_t dwSize;
    int32_t reserved1[2];
    NetTime time;
    char citizenId[64];
    char name[64];
    char issueAuthority[128];
    char citizenAddress[128];
    NetTime birthday;
    NetTime validFrom;
    NetTime validTo;
    char latestAddress[128];
    uint32_t race;
    uint32_t sex;
    uint8_t reserved2[1020];
} IDCardInfoCheckInfo;

/* ---- Codes whose details have no dwSize ----
 * Their times are UTC; a time that the device did not give is all 0. */

/* "WireLessDevLowPower" */
typedef struct WireLessDevLowPowerInfo {
    int32_t lowPower; /* 1 low, 0 not low, 2 not said */
    DateTimeFields time;
    uint32_t id;
    int32_t deviceType; /* 1 remote control, 2 defence, 3 keyboard, 4 magnetometer, 5 bell, 6 lock, 0 other */
    char serialNumber[32];
    float percent;
    uint8_t reserved[988];
} WireLessDevLowPowerInfo;

/* "DefenceArmModeChange" */
typedef struct DefenceArmModeChangeInfo {
    int32_t mode; /* 1 arming, 2 disarming, 0 other */
    int32_t index;
    DateTimeFieldsMs time;
    uint8_t reserved[512];
} DefenceArmModeChangeInfo;

/* "AlarmSubSystemStatus" */
typedef struct AlarmSubSystemStatusInfo {
    int32_t status; /* 4 all arming, 5 all disarming, 6 part arming, 0 other */
    DateTimeFieldsMs time;
    char name[64];
    int32_t index;
    TriggerMode triggerMode;
    uint8_t reserved[508];
} AlarmSubSystemStatusInfo;

/* "SensorAbnormal" */
typedef struct SensorAbnormalInfo {
    int32_t action; /* 0 when the event starts, else 1 */
    int32_t index;
    DateTimeFieldsMs time;
    int32_t status; /* 1 short circuit, 2 break, 3 intruded, 0 other */
    uint8_t reserved[128];
} SensorAbnormalInfo;

/* "RadarHighSpeed" */
typedef struct RadarHighSpeedInfo {
    DateTimeFieldsMs time;
    float speed;
    char plate[16];
    VK_BOOL realTimeValid;
    DateTimeFieldsMs realTime;
    uint8_t reserved[960];
} RadarHighSpeedInfo;

/* "PollingAlarm" */
typedef struct PollingAlarmInfo {
    DateTimeFieldsMs time;
    VK_BOOL realTimeValid;
    DateTimeFieldsMs realTime;
    uint8_t reserved[976];
} PollingAlarmInfo;

/* The action of an event in the form of some details: 1 start, 2 stop, 0 anything else. */
typedef int32_t StartStopAction;

/* "CallNoAnswered" */
typedef struct CallNoAnsweredInfo {
    DateTimeFieldsMs time;
    char callId[64];
    StartStopAction action;
    int32_t index;
    uint8_t reserved[1016];
} CallNoAnsweredInfo;

/* "DoorClosedManually"; "DoorNotClosedLongTime" as DoorNotClosedLongTimeInfo. */
typedef struct DoorClosedManuallyInfo {
    int32_t reserved1;
    uint32_t eventId;
    double pts VK_ALIGN8;
    DateTimeFieldsMs time;
    int32_t reserved2;
    char name[128];
    uint8_t reserved3[1024];
} DoorClosedManuallyInfo;
typedef DoorClosedManuallyInfo DoorNotClosedLongTimeInfo;

/* "AlarmCutLine" */
typedef struct AlarmCutLineInfo {
    int32_t index;
    StartStopAction action;
    DateTimeFieldsMs time;
    uint8_t reserved[1024];
} AlarmCutLineInfo;

/* "MaliciousAccessControl" */
typedef struct MaliciousAccessControlInfo {
    StartStopAction action;
    DateTimeFieldsMs time;
    int32_t method; /* 1 card, 2 password, 3 fingerprint, 0 other */
    char serialNumber[32];
    int32_t index;
    VK_BOOL realTimeValid;
    DateTimeFieldsMs realTime;
    uint8_t reserved[972];
} MaliciousAccessControlInfo;

/* UpgradeStateInfo.state */
typedef enum UpgradeEventState {
    VK_UPGRADE_STATE_OTHER = 0,
    VK_UPGRADE_STATE_NONE = 1,
    VK_UPGRADE_STATE_INVALID = 2,
    VK_UPGRADE_STATE_NOT_ENOUGH_MEMORY = 3,
    VK_UPGRADE_STATE_DOWNLOADING = 4,
    VK_UPGRADE_STATE_DOWNLOAD_FAILED = 5,
    VK_UPGRADE_STATE_DOWNLOAD_SUCCEEDED = 6,
    VK_UPGRADE_STATE_PREPARING = 7,
    VK_UPGRADE_STATE_UPGRADING = 8,
    VK_UPGRADE_STATE_FAILED = 9,
    VK_UPGRADE_STATE_SUCCEEDED = 10,
    VK_UPGRADE_STATE_CANCELLED = 11,
    VK_UPGRADE_STATE_FILE_UNMATCH = 12
} UpgradeEventState;

/* "Upgrade" */
typedef struct UpgradeStateInfo {
    int32_t state; /* UpgradeEventState */
    int32_t progress;
    char file[64];
    uint8_t reserved[1024];
} UpgradeStateInfo;

/* "UnAuthorizedMaliciousSwip" */
typedef struct UnAuthorizedMaliciousSwipInfo {
    int32_t index;
    char name[128];
    char userId[16];
    char cardNumber[64];
    DateTimeFieldsMs time;
    uint8_t reserved[476];
} UnAuthorizedMaliciousSwipInfo;

/* "QRCodeCheck" */
typedef struct QRCodeCheckInfo {
    int32_t eventId;
    DateTimeFieldsMs time;
    double pts VK_ALIGN8;
    char qrCode[256];
    uint8_t reserved[1024];
} QRCodeCheckInfo;

/* "LockMode" */
typedef struct LockModeInfo {
    int32_t eventId;
    DateTimeFieldsMs time;
    double pts VK_ALIGN8;
    char serialNumber[32];
    int32_t mode; /* 0 or 1 as the device gives it, 2 for anything else */
    uint8_t reserved[1020];
} LockModeInfo;

/* "LockRoomNumBind" */
typedef struct LockRoomNumBindInfo {
    int32_t eventId;
    DateTimeFieldsMs time;
    double pts VK_ALIGN8;
    char serialNumber[32];
    char name[64];
    uint32_t taskId;
    char roomNumber[64];
    uint8_t reserved[956];
} LockRoomNumBindInfo;

/* "WirelessLogInfo" */
typedef struct WirelessLogEventInfo {
    int32_t action; /* 0 for a pulse, else -1 */
    int32_t index;
    DateTimeFieldsMs time;
    int32_t logType; /* 1 or 2, 0 for anything else */
    char binaryData[1024];
    char logInfo[2048];
} WirelessLogEventInfo;

#endif
