/* Alarm panels: what they can do, the state of their channels, zones and subsystems, and the commands that
 * arm, disarm and bypass them. The queries go through VK_QueryState and VK_QuerySystemInfo, the commands
 * through VK_ControlDevice, each under the type that names the structure below. */
#ifndef VELKOR_ALARM_H
#define VELKOR_ALARM_H

#include <velkor/base.h>
#include <velkor/control.h>

/* Capabilities (VK_QuerySystemInfo). */

/* VK_SYSTEM_INFO_ACCESS_CONTROL. */
typedef struct AccessControlManagerCaps {
    uint32_t dwSize;
    int32_t channelCount; /* of access-control channels */
} AccessControlManagerCaps;

typedef enum DefenceAreaType {
    VK_DEFENCE_AREA_OTHER = 0,
    VK_DEFENCE_AREA_INTIME = 1,
    VK_DEFENCE_AREA_DELAY = 2,
    VK_DEFENCE_AREA_FULLDAY = 3
} DefenceAreaType;

#define VK_MAX_DEFENCE_AREA_TYPES 8

/* VK_SYSTEM_INFO_ALARM. Each entry of defenceAreaTypes stands where the device listed it; the count says how
 * many of the first eight the library knew. */
typedef struct AlarmCaps {
    uint32_t dwSize;
    int32_t reserved1[2];
    int32_t defenceAreaTypeCount;
    int32_t defenceAreaTypes[VK_MAX_DEFENCE_AREA_TYPES]; /* DefenceAreaType */
    int32_t reserved2;
    int32_t reserved3[1500];
    int32_t maxDelay; /* in seconds */
    int32_t maxBackupAlarmServers;
} AlarmCaps;

/* VK_SYSTEM_INFO_EX_ALARM_BOX: an extension alarm box. */
typedef struct ExAlarmBoxCaps {
    uint32_t dwSize;
    int32_t alarmInCount;
    int32_t alarmOutCount;
} ExAlarmBoxCaps;

typedef enum ExAlarmSensorType {
    VK_SENSOR_DOOR_MAGNETISM = 0,
    VK_SENSOR_PASSIVE_INFRARED = 1,
    VK_SENSOR_GAS = 2,
    VK_SENSOR_SMOKING = 3,
    VK_SENSOR_WATER = 4,
    VK_SENSOR_ACTIVE_INFRARED = 5,
    VK_SENSOR_GLASS = 6,
    VK_SENSOR_EMERGENCY_SWITCH = 7,
    VK_SENSOR_SHOCK = 8,
    VK_SENSOR_DOUBLE_METHOD = 9,
    VK_SENSOR_THREE_METHOD = 10,
    VK_SENSOR_TEMPERATURE = 11,
    VK_SENSOR_HUMIDITY = 12,
    VK_SENSOR_WIND = 13,
    VK_SENSOR_CALL_BUTTON = 14,
    VK_SENSOR_GAS_PRESSURE = 15,
    VK_SENSOR_GAS_CONCENTRATION = 16,
    VK_SENSOR_GAS_FLOW = 17,
    VK_SENSOR_OTHER = 18
} ExAlarmSensorType;

#define VK_MAX_SENSE_METHOD_SENSORS 16
#define VK_MAX_SENSE_METHODS 256
#define VK_MAX_EX_ALARM_PROTOCOLS 8

/* The sensors that one way of sensing combines. A name that the library does not know reads as 0. */
typedef struct SenseMethodSet {
    uint32_t dwSize;
    int32_t count;
    int32_t sensorTypes[VK_MAX_SENSE_METHOD_SENSORS]; /* ExAlarmSensorType */
} SenseMethodSet;

/* VK_SYSTEM_INFO_EX_ALARM: the extension alarm modules. Set the dwSize of every sense method. */
typedef struct ExAlarmCaps {
    uint32_t dwSize;
    int32_t alarmInCount;
    int32_t alarmOutCount;
    int32_t maxDelay;
    int32_t defenceAreaTypeCount;
    int32_t defenceAreaTypes[VK_MAX_DEFENCE_AREA_TYPES]; /* DefenceAreaType */
    int32_t senseMethodCount;
    SenseMethodSet senseMethods[VK_MAX_SENSE_METHODS];
    int32_t protocolCount;
    int32_t protocols[VK_MAX_EX_ALARM_PROTOCOLS]; /* 1 for the "QZ_AlarmBox" protocol, else 0 */
} ExAlarmCaps;

/* States (VK_QueryState). The arrays are the host's; the library writes no more entries than a capacity
 * allows, while a count tells how many the device reported, which may be more. */

typedef enum AlarmChannelGroup {
    VK_ALARM_CHANNELS_ALL = 0,
    VK_ALARM_CHANNELS_IN = 1,
    VK_ALARM_CHANNELS_OUT = 2,
    VK_ALARM_CHANNELS_BELL = 3,
    VK_ALARM_CHANNELS_EX_IN = 4,
    VK_ALARM_CHANNELS_EX_OUT = 5
} AlarmChannelGroup;

/* VK_STATE_ALARM_CHANNELS. The groups that `type` asks for need a capacity above 0 and their arrays; the
 * others are not touched. A state is 1 for on and 0 for off. An extension group leaves out the channels
 * that the device reports as absent: indexes tell the position of each stored state in the device's list. */
typedef struct AlarmChannelsState {
    uint32_t dwSize;
    int32_t type; /* AlarmChannelGroup */
    int32_t inCapacity;
    int32_t inCount; /* out */
    int32_t* inStates;
    int32_t outCapacity;
    int32_t outCount; /* out */
    int32_t* outStates;
    int32_t bellCapacity;
    int32_t bellCount; /* out */
    int32_t* bellStates;
    int32_t exInCapacity;
    int32_t exInCount; /* out */
    int32_t* exInStates;
    int32_t* exInIndexes;
    int32_t exOutCapacity;
    int32_t exOutCount; /* out */
    int32_t* exOutStates;
    int32_t* exOutIndexes;
} AlarmChannelsState;

/* A channel of an extension alarm box. Absent ones come as box -1, channel -1 and the name "NULL". The
 * library does not write dwSize: the entries of an array lie sizeof(ExAlarmChannel) apart. */
typedef struct ExAlarmChannel {
    uint32_t dwSize;
    int32_t box;
    int32_t channel;
    char name[128];
} ExAlarmChannel;

/* VK_STATE_EX_ALARM_CHANNELS. */
typedef struct ExAlarmChannels {
    uint32_t dwSize;
    int32_t inCapacity;
    int32_t inCount; /* out */
    ExAlarmChannel* inChannels;
    int32_t outCapacity;
    int32_t outCount; /* out */
    ExAlarmChannel* outChannels;
} ExAlarmChannels;

typedef enum BypassMode {
    VK_BYPASS_UNKNOWN = 0,
    VK_BYPASS_BYPASS = 1,
    VK_BYPASS_NORMAL = 2,
    VK_BYPASS_ISOLATED = 3
} BypassMode;

/* VK_STATE_BYPASS_MODES: the modes of the zones named, each written where its channel stands. A kind with a
 * count above 0 needs both its arrays. */
typedef struct BypassModeQuery {
    uint32_t dwSize;
    int32_t localCount;
    const int32_t* localChannels;
    int32_t extendedCount;
    const int32_t* extendedChannels;
    int32_t* localModes;    /* out: BypassMode */
    int32_t* extendedModes; /* out: BypassMode */
} BypassModeQuery;

/* VK_STATE_COMM_PORT_DEVICES: the keyboards on the panel's communication ports. */
typedef struct CommPortDeviceCount {
    uint32_t dwSize;
    int32_t count; /* out */
} CommPortDeviceCount;

/* An activated defence area. The library does not write dwSize: the entries of an array lie
 * sizeof(DefenceAreaActivation) apart. */
typedef struct DefenceAreaActivation {
    uint32_t dwSize;
    int32_t channel;
    NetTime activationTime; /* UTC */
} DefenceAreaActivation;

/* VK_STATE_ACTIVATED_DEFENCE_AREAS. */
typedef struct ActivatedDefenceAreas {
    uint32_t dwSize;
    int32_t localCapacity;
    int32_t localCount; /* out */
    DefenceAreaActivation* localAreas;
    int32_t extendedCapacity;
    int32_t extendedCount; /* out */
    DefenceAreaActivation* extendedAreas;
} ActivatedDefenceAreas;

/* VK_STATE_SUBSYSTEM_ACTIVATION, and VK_CONTROL_SET_SUBSYSTEM_ACTIVE. */
typedef struct AlarmSubSystemActive {
    uint32_t dwSize;
    int32_t subsystem;
    int32_t active; /* 1 active, 0 not; out for the state */
} AlarmSubSystemActive;

typedef enum AlarmSubSystemState {
    VK_SUBSYSTEM_OTHER = 0,
    VK_SUBSYSTEM_ACTIVE = 1,
    VK_SUBSYSTEM_INACTIVE = 2,
    VK_SUBSYSTEM_UNDISTRIBUTED = 3
} AlarmSubSystemState;

#define VK_MAX_ALARM_SUBSYSTEMS 8

/* VK_STATE_SUBSYSTEMS. */
typedef struct AlarmSubSystemStates {
    uint32_t dwSize;
    int32_t count;
    int32_t states[VK_MAX_ALARM_SUBSYSTEMS]; /* AlarmSubSystemState */
} AlarmSubSystemStates;

typedef enum AlarmFaultType {
    VK_FAULT_ALL = 0,
    VK_FAULT_CONNECT = 1,
    VK_FAULT_BELL = 2,
    VK_FAULT_KEYBOARD = 3,
    VK_FAULT_KEYBOARD_TAMPER = 4,
    VK_FAULT_SENSOR_SHORT_OUT = 5,
    VK_FAULT_SENSOR_TAMPER = 6
} AlarmFaultType;

/* The `param` of VK_STATE_FAULTS. */
typedef struct AlarmFaultQuery {
    uint32_t dwSize;
    int32_t faultType; /* AlarmFaultType */
} AlarmFaultQuery;

#define VK_MAX_BELL_FAULTS 4
#define VK_MAX_PANEL_FAULTS 256

/* VK_STATE_FAULTS. Each fault is 1 when present, 2 when not, 0 when the device did not say. */
typedef struct AlarmFaultState {
    uint32_t dwSize;
    int32_t connectFault;
    int32_t bellFaultCount;
    int32_t bellFaults[VK_MAX_BELL_FAULTS];
    int32_t keyboardFaultCount;
    int32_t keyboardFaults[VK_MAX_PANEL_FAULTS];
    int32_t keyboardTamperCount;
    int32_t keyboardTampers[VK_MAX_PANEL_FAULTS];
    int32_t sensorShortOutCount;
    int32_t sensorShortOuts[VK_MAX_PANEL_FAULTS];
    int32_t sensorTamperCount;
    int32_t sensorTampers[VK_MAX_PANEL_FAULTS];
} AlarmFaultState;

#define VK_MAX_DEFENCE_CHANNELS 256

/* The `param` of VK_STATE_DEFENCE_AREAS. */
typedef struct DefenceChannelList {
    uint32_t dwSize;
    int32_t count; /* -1 asks for every channel */
    int32_t channels[VK_MAX_DEFENCE_CHANNELS];
} DefenceChannelList;

typedef enum DefenceState {
    VK_DEFENCE_OTHER = 0,
    VK_DEFENCE_BYPASS = 1,
    VK_DEFENCE_OPEN = 2,
    VK_DEFENCE_CLOSE = 3,
    VK_DEFENCE_ALARMING = 4
} DefenceState;

/* VK_STATE_DEFENCE_AREAS. */
typedef struct DefenceStateList {
    uint32_t dwSize;
    int32_t count;
    int32_t states[VK_MAX_DEFENCE_CHANNELS]; /* DefenceState */
} DefenceStateList;

/* Commands (VK_ControlDevice). Passwords are the panel's, as the operator types them; they never travel in
 * the clear. */

/* VK_CONTROL_START_ALARM_BELL and VK_CONTROL_STOP_ALARM_BELL. */
typedef struct AlarmBellParam {
    uint32_t dwSize;
    int32_t channel; /* -1 for every bell */
} AlarmBellParam;

/* VK_CONTROL_SET_ALARM_OUT. */
typedef struct AlarmOutParam {
    uint32_t dwSize;
    int32_t channel;
    int32_t action; /* 1 switches the output on, anything else off */
} AlarmOutParam;

typedef enum ArmMode { VK_ARM_DISARM = 0, VK_ARM_ARM = 1, VK_ARM_FORCE = 2 } ArmMode;

/* VK_CONTROL_SET_ARM_MODE. */
typedef struct ArmModeRequest {
    uint32_t dwSize;
    const char* password;
    int32_t mode; /* ArmMode */
} ArmModeRequest;

typedef enum ArmProfile {
    VK_ARM_PROFILE_OUTDOOR = 1,
    VK_ARM_PROFILE_AT_HOME = 2,
    VK_ARM_PROFILE_WHOLE = 3,
    VK_ARM_PROFILE_RIGHT_NOW = 4
} ArmProfile;

/* VK_CONTROL_SET_ARM_MODE_EX. */
typedef struct ArmModeExRequest {
    uint32_t dwSize;
    int32_t mode; /* ArmMode */
    const char* password;
    int32_t profile; /* ArmProfile */
    int32_t reserved;
} ArmModeExRequest;

/* VK_CONTROL_SET_BYPASS_MODE. */
typedef struct BypassModeRequest {
    uint32_t dwSize;
    const char* password;
    int32_t mode; /* BypassMode, but not VK_BYPASS_UNKNOWN */
    int32_t localCount;
    const int32_t* localChannels;
    int32_t extendedCount;
    const int32_t* extendedChannels;
} BypassModeRequest;

/* Subsystems and defence areas, armed on their own. */

typedef enum AreaArmMode { VK_AREA_ARM_NONE = 0, VK_AREA_ARMING = 1, VK_AREA_DISARMING = 2 } AreaArmMode;

/* Not versioned: read whole. */
typedef struct SubsystemArmModeParam {
    uint32_t dwSize;
    int32_t channel;
    char password[64];
    int32_t mode; /* AreaArmMode; VK_AREA_ARM_NONE sends none */
} SubsystemArmModeParam;

/* Arms or disarms an alarm subsystem. Blocks. Whatever the outcome, `out` receives what stood in the way.
 * Fails with VK_ERROR_INVALID_PARAM without `in` or `out`, and with VK_ERROR_FAILED when the device refuses
 * or the login's password scheme is not known. */
VK_API VK_BOOL VK_SetSubsystemArmMode(VK_HANDLE login, const SubsystemArmModeParam* in, ArmModeDetail* out,
                                      int32_t waitMs);

/* Not versioned: read whole. */
typedef struct DefenceArmModeParam {
    uint32_t dwSize;
    char password[64];
    int32_t channel;
    int32_t mode; /* AreaArmMode; VK_AREA_ARM_NONE sends none */
} DefenceArmModeParam;

/* Arms or disarms a defence area. Blocks. On success sets the dwSize of `out` to 4.
 * Fails with VK_ERROR_INVALID_PARAM without `in` or `out`, VK_ERROR_BAD_REPLY when the device refuses, and
 * VK_ERROR_FAILED when the login's password scheme is not known. */
VK_API VK_BOOL VK_SetDefenceArmMode(VK_HANDLE login, const DefenceArmModeParam* in, SizeOnlyParam* out,
                                    int32_t waitMs);

#define VK_MAX_ARM_STATES 128

typedef enum AreaArmState {
    VK_AREA_STATE_OTHER = 0,
    VK_AREA_STATE_ACTIVE = 1,
    VK_AREA_STATE_INACTIVE = 2,
    VK_AREA_STATE_UNDISTRIBUTED = 3,
    VK_AREA_STATE_ALL_ARMING = 4,
    VK_AREA_STATE_ALL_DISARMING = 5,
    VK_AREA_STATE_PART_ARMING = 6
} AreaArmState;

/* Not versioned: written whole. */
typedef struct ArmStateList {
    uint32_t dwSize;
    int32_t count;
    int32_t states[VK_MAX_ARM_STATES]; /* AreaArmState for subsystems, AreaArmMode for defence areas */
} ArmStateList;

/* Not versioned: read whole. */
typedef struct ChannelListParam {
    uint32_t dwSize;
    int32_t count; /* no more than VK_MAX_ARM_STATES are sent */
    int32_t channels[VK_MAX_ARM_STATES];
} ChannelListParam;

/* The arm states of the panel's subsystems. `in` is only required, not read. Blocks.
 * Fails with VK_ERROR_INVALID_PARAM without `in` or `out`, and with VK_ERROR_BAD_REPLY when the device
 * refuses. */
VK_API VK_BOOL VK_GetSubsystemArmMode(VK_HANDLE login, const SizeOnlyParam* in, ArmStateList* out,
                                      int32_t waitMs);

/* The arm modes of the defence areas named. Blocks. Fails as VK_GetSubsystemArmMode. */
VK_API VK_BOOL VK_GetDefenceArmMode(VK_HANDLE login, const ChannelListParam* in, ArmStateList* out,
                                    int32_t waitMs);

#endif
