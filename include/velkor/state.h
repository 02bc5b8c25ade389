/* What a device is and the state that it is in. */
#ifndef VELKOR_STATE_H
#define VELKOR_STATE_H

#include <velkor/base.h>

/* The questions of VK_QueryState, each with what its buffer holds. */
typedef enum StateType {
    /* DeviceVersionInfo. What the device will not tell stays empty; fails only if it tells nothing. */
    VK_STATE_VERSION = 0,
    /* AudioFormatCapsList, of the first channel's main stream. */
    VK_STATE_AUDIO_FORMATS = 1,
    /* int32_t: the major version of the device's interface. */
    VK_STATE_API_VERSION = 2,
    /* TradeTypeList. The same for every device. */
    VK_STATE_TRADE_TYPES = 3,
    /* SessionCounts, as they were at the login. */
    VK_STATE_SESSION_COUNTS = 4,
    /* An array of RemoteDeviceStatus. returnedLength tells how much of it was filled. */
    VK_STATE_REMOTE_DEVICES = 5,
    /* int32_t: VideoStandardFlags. */
    VK_STATE_VIDEO_STANDARDS = 6,
    /* int32_t: the number of streams beside the main one. */
    VK_STATE_MAX_EXTRA_STREAMS = 7,
    /* An array of NetInterfaceInfo. returnedLength tells how much of it was filled. */
    VK_STATE_NET_INTERFACES = 8,
    /* WorkDirectoryList. */
    VK_STATE_WORK_DIRECTORIES = 9,
    /* PowerStateInfo. */
    VK_STATE_POWER = 10,
    /* ServiceNameList. */
    VK_STATE_SERVICES = 11,
    /* AlarmChannelsState (alarm.h). */
    VK_STATE_ALARM_CHANNELS = 12,
    /* ExAlarmChannels (alarm.h). */
    VK_STATE_EX_ALARM_CHANNELS = 13,
    /* BypassModeQuery (alarm.h). */
    VK_STATE_BYPASS_MODES = 14,
    /* CommPortDeviceCount (alarm.h). */
    VK_STATE_COMM_PORT_DEVICES = 15,
    /* ActivatedDefenceAreas (alarm.h). */
    VK_STATE_ACTIVATED_DEFENCE_AREAS = 16,
    /* RecordOperateParam (records.h), whose `record` receives one card, password, card record or holiday. */
    VK_STATE_RECORD = 17,
    /* DoorStatusParam (access.h). */
    VK_STATE_DOOR = 18,
    /* int32_t: 1 while the link is up, else 0. A shorter buffer fails with VK_ERROR_INVALID_HANDLE. */
    VK_STATE_CONNECTION = 19,
    /* AlarmSubSystemActive (alarm.h): whether alarm subsystems are active. */
    VK_STATE_SUBSYSTEM_ACTIVATION = 20,
    /* AlarmSubSystemStates (alarm.h). */
    VK_STATE_SUBSYSTEMS = 21,
    /* AlarmFaultState (alarm.h): the panel's faults. `param` is an AlarmFaultQuery. */
    VK_STATE_FAULTS = 22,
    /* DefenceStateList (alarm.h). `param` is a DefenceChannelList that names the areas. */
    VK_STATE_DEFENCE_AREAS = 23,
    /* WpanCodeIdCount (wireless.h): the number of paired wireless devices. */
    VK_STATE_WPAN_DEVICE_COUNT = 24,
    /* WPANListParam with WpanDevice elements (wireless.h). */
    VK_STATE_WPAN_DEVICES = 25,
    /* RecordOperateParam (records.h), whose `record` receives one card with its fingerprints. */
    VK_STATE_RECORD_EX = 26,
    /* LockVersionInfo, of the lock that `param`, a CloseDoorParam (access.h), names. */
    VK_STATE_LOCK_VERSION = 27,
    /* DoorWorkModeParam (access.h). */
    VK_STATE_DOOR_WORK_MODE = 28,
    /* PowerSwitchStateList. */
    VK_STATE_REDUNDANT_POWER = 29,
    /* WPANListParam with WpanSignal elements (wireless.h). */
    VK_STATE_WPAN_SIGNALS = 30
} StateType;

typedef struct QueryStateInParam {
    uint32_t dwSize;
    int32_t type;      /* StateType */
    const void* param; /* the input structure of a type that takes one */
} QueryStateInParam;

typedef struct QueryStateOutParam {
    uint32_t dwSize;
    void* buffer; /* with the dwSize of every structure in it set, those of nested entries included */
    int32_t bufferLength;
    int32_t returnedLength; /* out: the bytes of the result for types up to 11 and for 19, else 0 */
} QueryStateOutParam;

/* Asks for one state. Blocks, possibly for several exchanges. Nothing is kept of `in` or `out`.
 * Fails with VK_ERROR_INVALID_TYPE for an unknown type, VK_ERROR_INVALID_PARAM when the buffer is missing or
 * shorter than the structure in it, and as a rule with VK_ERROR_FAILED when the device refuses. */
VK_API VK_BOOL VK_QueryState(VK_HANDLE login, const QueryStateInParam* in, QueryStateOutParam* out,
                             int32_t waitMs);

typedef struct DeviceVersionInfo {
    uint32_t dwSize;
    char serialNumber[64];
    char deviceType[64];
    char apiVersion[64];
    char softwareVersion[64];
    char hardwareVersion[64];
    char webVersion[64];
    NetTime buildDate; /* year, month and day */
} DeviceVersionInfo;

#define VK_MAX_AUDIO_FORMATS 64

typedef struct AudioFormatCaps {
    uint32_t dwSize;
    int32_t format;       /* VK_AudioEncoding */
    int32_t frequency;    /* in Hz */
    int32_t depth;        /* bits per sample */
    int32_t packetPeriod; /* in ms */
    int32_t reserved[2];
} AudioFormatCaps;

typedef struct AudioFormatCapsList {
    uint32_t dwSize;
    int32_t count;
    AudioFormatCaps entries[VK_MAX_AUDIO_FORMATS];
} AudioFormatCapsList;

#define VK_MAX_TRADE_TYPES 128

/* A kind of cash-machine transaction. */
typedef struct TradeType {
    uint32_t dwSize;
    char name[64];
} TradeType;

typedef struct TradeTypeList {
    uint32_t dwSize;
    int32_t count;
    TradeType entries[VK_MAX_TRADE_TYPES];
} TradeTypeList;

typedef struct SessionCounts {
    uint32_t dwSize;
    int32_t videoInputCount;
    int32_t reserved1; /* the second and third reserved words of LoginOutParam */
    int32_t reserved2;
} SessionCounts;

/* A camera or other device that this one connects to. */
typedef struct RemoteDeviceStatus {
    uint32_t dwSize;
    VK_BOOL online;
    char device[64];
    uint32_t error; /* the device's own code */
} RemoteDeviceStatus;

typedef enum VideoStandardFlags { VK_VIDEO_STANDARD_PAL = 1, VK_VIDEO_STANDARD_NTSC = 2 } VideoStandardFlags;

typedef enum DhcpState { VK_DHCP_DISABLED = 0, VK_DHCP_WORKING = 1, VK_DHCP_SUCCEEDED = 2 } DhcpState;

typedef struct NetInterfaceInfo {
    uint32_t dwSize;
    VK_BOOL isValid;
    VK_BOOL isVirtual;
    int32_t speed;
    int32_t dhcpState; /* DhcpState */
    char name[32];
    char type[64];
    char physicalAddress[32];
    char apSsid[64];
    /* The rest is empty when the device has no dial information on the interface. */
    char ipAddress[48];
    char subnetMask[48];
    char defaultGateway[48];
    char dnsServers[2][48];
    char vendor[64];
} NetInterfaceInfo;

#define VK_MAX_WORK_DIRECTORIES 32

/* A storage area in which the device records. */
typedef struct WorkDirectoryInfo {
    uint32_t dwSize;
    char path[260];
    char group[64];
    VK_BOOL isCurrent;
    VK_BOOL isError;
    uint64_t freeSpace VK_ALIGN8;
    uint64_t totalSpace VK_ALIGN8;
} WorkDirectoryInfo;

typedef struct WorkDirectoryList {
    uint32_t dwSize;
    int32_t count;
    WorkDirectoryInfo entries[VK_MAX_WORK_DIRECTORIES];
} WorkDirectoryList;

#define VK_MAX_POWER_SUPPLIES 16
#define VK_MAX_BATTERIES 16

typedef enum SupplyCurrentState {
    VK_SUPPLY_CURRENT_UNKNOWN = 0,
    VK_SUPPLY_CURRENT_OVER = 1,
    VK_SUPPLY_CURRENT_NORMAL = 2,
    VK_SUPPLY_CURRENT_UNDER = 3
} SupplyCurrentState;

typedef struct PowerSupplyInfo {
    uint32_t dwSize;
    VK_BOOL switchedOn;
    int32_t currentState; /* SupplyCurrentState */
} PowerSupplyInfo;

typedef enum BatteryPresence {
    VK_BATTERY_PRESENCE_UNKNOWN = 0,
    VK_BATTERY_PRESENT = 1,
    VK_BATTERY_MISSING = 2
} BatteryPresence;

typedef enum BatteryLevel {
    VK_BATTERY_LEVEL_UNKNOWN = 0,
    VK_BATTERY_LEVEL_NORMAL = 1,
    VK_BATTERY_LEVEL_LOW = 2
} BatteryLevel;

typedef struct BatteryInfo {
    uint32_t dwSize;
    int32_t percent;
    VK_BOOL charging;
    int32_t presence; /* BatteryPresence */
    int32_t state;    /* BatteryLevel */
} BatteryInfo;

typedef struct PowerStateInfo {
    uint32_t dwSize;
    int32_t powerSupplyCount;
    PowerSupplyInfo powerSupplies[VK_MAX_POWER_SUPPLIES];
    int32_t batteryCount;
    BatteryInfo batteries[VK_MAX_BATTERIES];
} PowerStateInfo;

#define VK_MAX_SERVICES 128

typedef struct ServiceName {
    uint32_t dwSize;
    char name[32];
} ServiceName;

typedef struct ServiceNameList {
    uint32_t dwSize;
    int32_t count;
    ServiceName entries[VK_MAX_SERVICES];
} ServiceNameList;

#define VK_MAX_POWER_SWITCHES 16

typedef enum PowerSwitchState {
    VK_POWER_SWITCH_UNKNOWN = 0,
    VK_POWER_SWITCH_ON = 1,
    VK_POWER_SWITCH_OFF = 2,
    VK_POWER_SWITCH_ON_FAULT = 3
} PowerSwitchState;

/* VK_STATE_REDUNDANT_POWER. Written whole: the buffer must hold all of it. */
typedef struct PowerSwitchStateList {
    uint32_t dwSize;
    int32_t count;
    int32_t states[VK_MAX_POWER_SWITCHES]; /* PowerSwitchState */
} PowerSwitchStateList;

#endif
