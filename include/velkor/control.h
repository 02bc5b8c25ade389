/* One-shot commands to a device. */
#ifndef VELKOR_CONTROL_H
#define VELKOR_CONTROL_H

#include <velkor/base.h>
#include <velkor/times.h>

/* The commands of VK_ControlDevice, each with the structure that `data` points to. A command that names no
 * output leaves `out` alone, and that may then be NULL. */
typedef enum ControlDeviceType {
    /* No data. */
    VK_CONTROL_REBOOT = 0,
    /* No data. */
    VK_CONTROL_SHUTDOWN = 1,
    /* RestoreConfigParam: restores the named configurations to their defaults. NULL data, or NULL names,
     * deletes the device's configuration files instead. */
    VK_CONTROL_RESTORE_CONFIG = 2,
    /* SpeakerPlayParam (access.h): plays an audio file on the device's speaker. Out: statusText, after a
     * refusal. */
    VK_CONTROL_START_SPEAKER = 3,
    /* No data. Needs `out`, but does not write it. */
    VK_CONTROL_STOP_SPEAKER = 4,
    /* AlarmBellParam (alarm.h). */
    VK_CONTROL_START_ALARM_BELL = 5,
    /* AlarmBellParam (alarm.h). */
    VK_CONTROL_STOP_ALARM_BELL = 6,
    /* OpenDoorParam (access.h). */
    VK_CONTROL_OPEN_DOOR = 7,
    /* EventConfirmParam (access.h). */
    VK_CONTROL_CONFIRM_EVENT = 8,
    /* No data. */
    VK_CONTROL_CLEAR_LOG = 9,
    /* ArmModeRequest (alarm.h). */
    VK_CONTROL_SET_ARM_MODE = 10,
    /* BypassModeRequest (alarm.h). */
    VK_CONTROL_SET_BYPASS_MODE = 11,
    /* RecordOperateParam (records.h). Out, which is required: recordNumber. */
    VK_CONTROL_INSERT_RECORD = 12,
    /* RecordOperateParam. */
    VK_CONTROL_UPDATE_RECORD = 13,
    /* RecordOperateParam. */
    VK_CONTROL_REMOVE_RECORD = 14,
    /* RecordOperateParam. */
    VK_CONTROL_CLEAR_RECORDS = 15,
    /* CloseDoorParam (access.h). */
    VK_CONTROL_CLOSE_DOOR = 16,
    /* AlarmSubSystemActive (alarm.h). */
    VK_CONTROL_SET_SUBSYSTEM_ACTIVE = 17,
    /* AlarmOutParam (alarm.h). */
    VK_CONTROL_SET_ALARM_OUT = 18,
    /* TalkRefuseParam (talk.h). */
    VK_CONTROL_REFUSE_CALL = 19,
    /* No data. */
    VK_CONTROL_SET_SILENT_ALARM = 20,
    /* RecordOperateParam; also sends a card's fingerprints. Out, if given: recordNumber. */
    VK_CONTROL_INSERT_RECORD_EX = 21,
    /* RecordOperateParam; also sends a card's fingerprints. */
    VK_CONTROL_UPDATE_RECORD_EX = 22,
    /* CaptureFingerprintParam (access.h). */
    VK_CONTROL_CAPTURE_FINGERPRINT = 23,
    /* ArmModeExRequest (alarm.h). Out: armModeDetail, which after a failure says what prevented the
     * arming. */
    VK_CONTROL_SET_ARM_MODE_EX = 24,
    /* WpanRemoveParam (wireless.h). */
    VK_CONTROL_REMOVE_WPAN_DEVICE = 25,
    /* WpanDeviceParam (wireless.h). */
    VK_CONTROL_MODIFY_WPAN_DEVICE = 26,
    /* SpeakerFileList (access.h). */
    VK_CONTROL_UPDATE_SPEAKER_FILES = 27,
    /* WpanDeviceParam (wireless.h). */
    VK_CONTROL_ADD_WPAN_DEVICE = 28,
    /* SizeOnlyParam (base.h). */
    VK_CONTROL_REMOVE_ALL_WPAN_DEVICES = 29,
    /* SetDoorWorkModeParam (access.h). */
    VK_CONTROL_SET_DOOR_WORK_MODE = 30,
    /* CabinLedTimeParam (access.h). */
    VK_CONTROL_SYNC_CABIN_LED_TIME = 31,
    /* CabinLedPlayParam (access.h). */
    VK_CONTROL_CABIN_LED_PLAY = 32,
    /* CabinLedContent (access.h). */
    VK_CONTROL_MODIFY_CABIN_LED_CONTENT = 33,
    /* TalkControlParam (talk.h). */
    VK_CONTROL_REMOTE_TALK = 34,
    /* DeliveryFileParam. */
    VK_CONTROL_DELIVER_FILES = 35,
    /* SafeLevelParam (config.h). Needs no `out`, and writes none. */
    VK_CONTROL_SET_SAFETY_LEVEL = 36
} ControlDeviceType;

typedef struct ControlDeviceParam {
    uint32_t dwSize;
    int32_t type;     /* ControlDeviceType */
    const void* data; /* the command's structure */
} ControlDeviceParam;

#define VK_MAX_ARM_DETAIL_CHANNELS 256

/* The alarm sources and linkages that kept a panel from being armed. VK_SetSubsystemArmMode writes it whole,
 * whatever its dwSize says. */
typedef struct ArmModeDetail {
    uint32_t dwSize;
    int32_t alarmSourceCount;
    int32_t alarmSources[VK_MAX_ARM_DETAIL_CHANNELS];
    int32_t alarmLinkCount;
    int32_t alarmLinks[VK_MAX_ARM_DETAIL_CHANNELS];
} ArmModeDetail;

/* A command that has an output fills its own member and zeroes the others. */
typedef struct ControlDeviceResult {
    uint32_t dwSize;
    char statusText[64];
    int32_t recordNumber; /* of an inserted record; -1 when the device did not say */
    ArmModeDetail armModeDetail;
} ControlDeviceResult;

/* VK_CONTROL_RESTORE_CONFIG. */
typedef struct RestoreConfigParam {
    uint32_t dwSize;
    const char* names; /* such as "Network&&Encode"; NULL deletes the configuration files instead */
} RestoreConfigParam;

typedef enum DeliveryPlayMode { VK_DELIVERY_ONCE = 1, VK_DELIVERY_REPEAT = 2 } DeliveryPlayMode;

typedef enum DeliveryFileType {
    VK_DELIVERY_VIDEO = 1,
    VK_DELIVERY_IMAGE = 2,
    VK_DELIVERY_AUDIO = 3
} DeliveryFileType;

typedef struct DeliveryFileEntry {
    int32_t fileType; /* DeliveryFileType */
    char url[128];
    int32_t sustain; /* seconds */
    int32_t playWithMode;
    uint8_t reserved[1020];
} DeliveryFileEntry;

#define VK_MAX_DELIVERY_FILES 128

/* VK_CONTROL_DELIVER_FILES: a play list for a video output. Not versioned: it is read whole. */
typedef struct DeliveryFileParam {
    uint32_t dwSize;
    int32_t port;
    int32_t mode; /* DeliveryPlayMode */
    DateTimeFields start;
    DateTimeFields end;
    int32_t count; /* no more than VK_MAX_DELIVERY_FILES are sent */
    DeliveryFileEntry entries[VK_MAX_DELIVERY_FILES];
} DeliveryFileParam;

/* Sends one command and blocks until the device has answered. Nothing is kept of `in` or `out`.
 * Fails with VK_ERROR_INVALID_TYPE for an unknown command, VK_ERROR_INVALID_PARAM when `in` or the command's
 * structure is missing or too short, VK_ERROR_UNSUPPORTED when the device does not offer the command, and as
 * a rule with VK_ERROR_FAILED when the device refuses it. */
VK_API VK_BOOL VK_ControlDevice(VK_HANDLE login, const ControlDeviceParam* in, ControlDeviceResult* out,
                                int32_t waitMs);

/* Returns the device to its factory state. Blocks. Fails with VK_ERROR_BAD_REPLY when the device refuses. */
VK_API VK_BOOL VK_ResetSystem(VK_HANDLE login, int32_t waitMs);

#define VK_MAX_SELECTED_LOCKS 32

/* Its dwSize is not examined: it must be whole. */
typedef struct LockSelectParam {
    uint32_t dwSize;
    int32_t count;
    int32_t channels[VK_MAX_SELECTED_LOCKS];
} LockSelectParam;

/* Chooses the smart locks that the next remote upgrade updates. `reserved` is not used. Blocks.
 * Fails with VK_ERROR_INVALID_PARAM for a null `in` and with VK_ERROR_BAD_REPLY when the device refuses. */
VK_API VK_BOOL VK_SelectLockToUpdate(VK_HANDLE login, const LockSelectParam* in, void* reserved,
                                     int32_t waitMs);

typedef enum QRCodeCipher { VK_QR_CIPHER_NONE = 0, VK_QR_CIPHER_AES_256 = 1 } QRCodeCipher;

/* Its dwSize is not examined: it must be whole. */
typedef struct QRCodeDecodeInfo {
    uint32_t dwSize;
    int32_t cipher; /* QRCodeCipher */
    char key[36];
} QRCodeDecodeInfo;

/* Gives the device the key with which it decodes QR codes, encrypted when the device offers it. `reserved`
 * is not used. Blocks. Fails with VK_ERROR_INVALID_PARAM for a null `in` and with VK_ERROR_BAD_REPLY when the
 * device refuses. */
VK_API VK_BOOL VK_SetQRCodeDecodeInfo(VK_HANDLE login, const QRCodeDecodeInfo* in, void* reserved,
                                      int32_t waitMs);

#endif
