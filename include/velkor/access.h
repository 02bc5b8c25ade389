/* Doors, the device's speaker, lift cabin displays, event confirmation and smart-lock offline authorisation.
 * Most of these are commands of VK_ControlDevice (control.h), which names the structure of each. */
#ifndef VELKOR_ACCESS_H
#define VELKOR_ACCESS_H

#include <velkor/base.h>
#include <velkor/times.h>

/* Doors. */

typedef enum DoorOpenType {
    VK_DOOR_OPEN_NONE = 0,
    VK_DOOR_OPEN_REMOTE = 1,
    VK_DOOR_OPEN_PASSWORD = 2,
    VK_DOOR_OPEN_CARD = 3,
    VK_DOOR_OPEN_BUTTON = 4
} DoorOpenType;

/* VK_CONTROL_OPEN_DOOR. */
typedef struct OpenDoorParam {
    uint32_t dwSize;
    int32_t doorIndex;
    const char* target; /* may be NULL */
    char userId[32];
    int32_t openType;        /* DoorOpenType */
    int32_t remoteCheckCode; /* -1: none */
} OpenDoorParam;

/* VK_CONTROL_CLOSE_DOOR. */
typedef struct CloseDoorParam {
    uint32_t dwSize;
    int32_t channel;
} CloseDoorParam;

typedef enum DoorWorkMode {
    VK_DOOR_MODE_NONE = 0,
    VK_DOOR_MODE_NORMAL = 1,
    VK_DOOR_MODE_SHUT_LOCK = 2,
    VK_DOOR_MODE_UNUSED = 3,
    VK_DOOR_MODE_OPEN_CONTINUE = 4
} DoorWorkMode;

/* VK_CONTROL_SET_DOOR_WORK_MODE: the mode of every door. A mode outside the list sends the command alone. */
typedef struct SetDoorWorkModeParam {
    uint32_t dwSize;
    int32_t mode; /* DoorWorkMode */
} SetDoorWorkModeParam;

/* VK_CONTROL_CAPTURE_FINGERPRINT: makes the reader take the next finger that is laid on it. */
typedef struct CaptureFingerprintParam {
    uint32_t dwSize;
    int32_t channel;
    char readerId[32];
} CaptureFingerprintParam;

typedef enum DoorState {
    VK_DOOR_UNKNOWN = 0,
    VK_DOOR_OPEN = 1,
    VK_DOOR_CLOSED = 2,
    VK_DOOR_BROKEN = 3
} DoorState;

typedef struct DoorStatusParam {
    uint32_t dwSize;
    int32_t channel; /* in */
    int32_t status;  /* out: DoorState */
} DoorStatusParam;

typedef struct DoorWorkModeParam {
    uint32_t dwSize;
    int32_t channel; /* in */
    int32_t mode;    /* out: DoorWorkMode */
} DoorWorkModeParam;

typedef struct LockVersionInfo {
    uint32_t dwSize;
    char version[32];
    NetTime buildDate;
} LockVersionInfo;

/* Lets a card through again that the anti-passback rule holds back. Blocks. Fails with VK_ERROR_INVALID_PARAM
 * for a null card number and with VK_ERROR_UNSUPPORTED when the device does not offer it. */
VK_API VK_BOOL VK_ClearRepeatEnter(VK_HANDLE login, const char* cardNo, int32_t waitMs);

/* The speaker. */

/* VK_CONTROL_START_SPEAKER. */
typedef struct SpeakerPlayParam {
    uint32_t dwSize;
    char path[260]; /* of the audio file on the device */
} SpeakerPlayParam;

typedef enum SpeakerFileAction {
    VK_SPEAKER_FILE_UPDATE = 0,
    VK_SPEAKER_FILE_ADD = 1,
    VK_SPEAKER_FILE_DELETE = 2
} SpeakerFileAction;

typedef struct SpeakerFileEntry {
    uint32_t dwSize;
    char path[260];
    int32_t action; /* SpeakerFileAction */
    VK_BOOL save;
} SpeakerFileEntry;

#define VK_MAX_SPEAKER_FILES 32

/* VK_CONTROL_UPDATE_SPEAKER_FILES. Set the dwSize of every entry; the first one's is the entries' stride. */
typedef struct SpeakerFileList {
    uint32_t dwSize;
    int32_t count; /* no more than VK_MAX_SPEAKER_FILES are sent */
    SpeakerFileEntry entries[VK_MAX_SPEAKER_FILES];
} SpeakerFileList;

typedef struct SpeakAudioProperty {
    uint32_t dwSize;
    int32_t bitRate;
    int32_t sampleBits;
    int32_t sampleRate;
} SpeakAudioProperty;

#define VK_MAX_SPEAK_PROPERTIES 32
#define VK_MAX_SPEAK_FORMATS 16

/* Set the dwSize of every property: the first one's is their stride. */
typedef struct SpeakAudioFormatCaps {
    uint32_t dwSize;
    int32_t format; /* as VK_STATE_AUDIO_FORMATS numbers them: 0 "PCM" ... 8 "AAC" */
    int32_t count;  /* of properties */
    SpeakAudioProperty entries[VK_MAX_SPEAK_PROPERTIES];
} SpeakAudioFormatCaps;

/* VK_SYSTEM_INFO_SPEAKER. Set the dwSize of every format and property: the first ones' are the strides. The
 * formats are written only when the structure has room for all of them. */
typedef struct SpeakCapsInfo {
    uint32_t dwSize;
    int32_t count; /* of formats */
    SpeakAudioFormatCaps entries[VK_MAX_SPEAK_FORMATS];
} SpeakCapsInfo;

/* Event confirmation and notifications. */

/* VK_CONTROL_CONFIRM_EVENT. With a password the confirmation also proves who gave it; the password travels
 * digested as the login's scheme says. */
typedef struct EventConfirmParam {
    uint32_t dwSize;
    int32_t index;
    const char* password; /* NULL: none */
    const char* code;     /* the event's code name; required */
} EventConfirmParam;

#define VK_NOTIFY_PATROL_STATUS 1

typedef enum PatrolStatus { VK_PATROL_START = 1, VK_PATROL_END = 2, VK_PATROL_FAIL = 3 } PatrolStatus;

typedef struct NotifyToDevParam {
    uint32_t dwSize;
    int32_t patrolStatus; /* PatrolStatus */
} NotifyToDevParam;

/* Tells the device something. Type VK_NOTIFY_PATROL_STATUS takes a NotifyToDevParam; `out` is a
 * SizeOnlyParam, whose dwSize must be set, and is not written. Blocks. Fails with VK_ERROR_INVALID_TYPE for
 * another type and with VK_ERROR_INVALID_PARAM for a null or unsized structure. */
VK_API VK_BOOL VK_SendNotifyToDev(VK_HANDLE login, int32_t type, const void* in, void* out, int32_t waitMs);

/* Lift cabin displays. */

/* VK_CONTROL_SYNC_CABIN_LED_TIME: the display takes the device's clock. Only dwSize is read. */
typedef SizeOnlyParam CabinLedTimeParam;

/* VK_CONTROL_CABIN_LED_PLAY. Actions 1-9. */
typedef struct CabinLedPlayParam {
    uint32_t dwSize;
    int32_t action;
} CabinLedPlayParam;

/* VK_CONTROL_MODIFY_CABIN_LED_CONTENT. The text is sent as it stands, byte for byte. */
typedef struct CabinLedContent {
    uint32_t dwSize;
    int32_t command;
    int32_t messageId;
    int32_t effect;
    int32_t speed;
    int32_t duration;
    char text[512];
} CabinLedContent;

/* When a display is on in a day. Sections whose `enable` is 0 or less are off. */
typedef WeekTimeSection CabinTimeSection;

#define VK_MAX_CABIN_TIME_SECTIONS 8

/* The cabin structures are not versioned: each is read and written whole. */
typedef struct CabinTimeSchedule {
    uint32_t dwSize;
    int32_t index;
    CabinTimeSection sections[VK_MAX_CABIN_TIME_SECTIONS];
} CabinTimeSchedule;

typedef struct CabinTimeScheduleResult {
    uint32_t dwSize;
    CabinTimeSection sections[VK_MAX_CABIN_TIME_SECTIONS];
} CabinTimeScheduleResult;

typedef struct CabinIndexParam {
    uint32_t dwSize;
    int32_t index;
} CabinIndexParam;

typedef struct CabinMsgIdParam {
    uint32_t dwSize;
    int32_t messageId;
} CabinMsgIdParam;

typedef struct CabinContentResult {
    uint32_t dwSize;
    int32_t messageId;
    int32_t effect;
    int32_t speed;
    int32_t duration;
    char text[512]; /* as the device sent it, byte for byte */
} CabinContentResult;

typedef struct CabinEncodingResult {
    uint32_t dwSize;
    int32_t encoding;
} CabinEncodingResult;

typedef enum CabinLedType {
    VK_CABIN_GET_CONTENT = 4,           /* CabinMsgIdParam in, CabinContentResult out */
    VK_CABIN_SET_TIME_SCHEDULE = 5,     /* CabinTimeSchedule in, no out */
    VK_CABIN_GET_TIME_SCHEDULE = 6,     /* CabinIndexParam in, CabinTimeScheduleResult out */
    VK_CABIN_GET_CHARACTER_ENCODING = 7 /* no in, CabinEncodingResult out */
} CabinLedType;

/* Asks or sets a cabin display. Blocks. Fails with VK_ERROR_INVALID_TYPE for another type, with
 * VK_ERROR_INVALID_PARAM for a missing structure and with VK_ERROR_READ_PARAMS for a reply that does not
 * fit. The displays' other commands are those of VK_ControlDevice. */
VK_API VK_BOOL VK_ControlCabinLED(VK_HANDLE login, int32_t type, const void* in, void* out, int32_t waitMs);

/* Smart-lock offline authorisation. */

typedef struct OfflineAuthCredential {
    uint32_t dwSize;
    char holder[16];
    NetTime validFrom;
    NetTime validTo;
    int32_t type; /* 0-3, as the lock says */
    uint32_t index;
    char cardNo[32];
    uint8_t reserved[1024];
} OfflineAuthCredential;

/* A lock's request to let a credential in while it cannot reach its platform. */
typedef struct OfflineAuthInfo {
    uint32_t dwSize;
    char serialNumber[32];
    uint32_t ack;
    OfflineAuthCredential credential;
} OfflineAuthInfo;

/* Runs on a library thread, which receives nothing else from the device while it runs: return soon. It may
 * detach, this attachment or another, and log out; the requests that it makes of this device meanwhile are
 * sent without waiting for their replies, and those that need one fail with VK_ERROR_TIMEOUT. `info` is
 * valid during the call only. It is of the library's version, and its dwSize and the credential's are left
 * 0. */
typedef void (*SmartLockOfflineAuthCallback)(VK_HANDLE login, VK_HANDLE attachment,
                                             const OfflineAuthInfo* info, void* userData);

typedef struct SmartLockAttachParam {
    uint32_t dwSize;
    char uuid[36]; /* of the lock */
    SmartLockOfflineAuthCallback callback;
    void* userData;
} SmartLockAttachParam;

typedef struct SmartLockAckParam {
    uint32_t dwSize;
    char uuid[36];
    char serialNumber[32];
    uint32_t ack;
} SmartLockAckParam;

/* Hands one lock's requests to `in->callback` until the attachment is detached or its login ends. `out` is a
 * SizeOnlyParam, whose dwSize must be set, and is not written. Blocks. */
VK_API VK_HANDLE VK_AttachSmartLockOfflineAuth(VK_HANDLE login, const SmartLockAttachParam* in,
                                               SizeOnlyParam* out, int32_t waitMs);

/* Ends an attachment; its callback is not running and will not run once this returns. Blocks. Fails with
 * VK_ERROR_INVALID_HANDLE for a handle that is not attached. */
VK_API VK_BOOL VK_DetachSmartLockOfflineAuth(VK_HANDLE attachment);

/* Answers a lock's request. The two reserved arguments are not used. Blocks for the default wait. */
VK_API VK_BOOL VK_AckSmartLockOfflineAuth(VK_HANDLE login, const SmartLockAckParam* in, void* reserved,
                                          int32_t reserved2);

/* Smart-lock users and lifts. */

typedef struct SmartLockCard {
    int32_t type;
    int32_t index;
    char cardNo[32];
    int32_t cardType;
    uint8_t reserved[512];
} SmartLockCard;

typedef struct SmartLockPassword {
    int32_t type;
    int32_t index;
    char password[32];
    uint32_t useTime;
    uint8_t reserved[512];
} SmartLockPassword;

typedef struct SmartLockFingerprint {
    int32_t type;
    int32_t index;
    int32_t dataLength;
    const void* data; /* the template's dataLength bytes; NULL sends none */
    uint8_t reserved[512];
} SmartLockFingerprint;

#define VK_MAX_SMART_LOCK_CREDENTIALS 4

/* A lock user with the credentials that open the lock for them. Counts above the arrays' size mean all of
 * them; negative counts are refused. */
typedef struct SmartLockUser {
    uint32_t dwSize;
    char serialNumber[32];
    char holder[16];
    char name[32];
    DateTimeFields validFrom;
    DateTimeFields validTo;
    uint8_t reserved[512];
    int32_t cardCount;
    SmartLockCard cards[VK_MAX_SMART_LOCK_CREDENTIALS];
    int32_t passwordCount;
    SmartLockPassword passwords[VK_MAX_SMART_LOCK_CREDENTIALS];
    int32_t fingerprintCount;
    SmartLockFingerprint fingerprints[VK_MAX_SMART_LOCK_CREDENTIALS];
    int32_t taskId;
} SmartLockUser;

typedef struct SmartLockUserRemove {
    uint32_t dwSize;
    char serialNumber[32];
    char holder[16];
    int32_t type;
    int32_t index;
    int32_t taskId;
} SmartLockUserRemove;

typedef struct LiftCallParam {
    uint32_t dwSize;
    char floor[4];
    char roomNo[12];
    char userId[8];
    char cardNo[32];
    int32_t source;
} LiftCallParam;

#define VK_MAX_LIFT_FLOORS 32

typedef struct LiftControlParam {
    uint32_t dwSize;
    int32_t floorCount; /* no more than VK_MAX_LIFT_FLOORS are sent */
    char floors[VK_MAX_LIFT_FLOORS][4];
    char roomNo[12];
    char userId[8];
    char cardNo[32];
    int32_t source;
} LiftControlParam;

/* Smart-lock users, lifts and capsule cabins: each call blocks until the device has answered, and reads its
 * structures whole, without regard to their dwSize.
 * Fails with VK_ERROR_INVALID_PARAM without a structure, VK_ERROR_BUILD_PARAMS for a user whose counts or
 * lengths are negative, and with the device's own code, or VK_ERROR_BAD_REPLY, when the device refuses. */
VK_API VK_BOOL VK_UpdateSmartLockUser(VK_HANDLE login, const SmartLockUser* in, void* reserved,
                                      int32_t waitMs);
VK_API VK_BOOL VK_RemoveSmartLockUser(VK_HANDLE login, const SmartLockUserRemove* in, void* reserved,
                                      int32_t waitMs);
VK_API VK_BOOL VK_CallLift(VK_HANDLE login, const LiftCallParam* in, void* reserved, int32_t waitMs);
VK_API VK_BOOL VK_ControlLift(VK_HANDLE login, const LiftControlParam* in, void* reserved, int32_t waitMs);

typedef struct ChannelParam {
    uint32_t dwSize;
    int32_t channel;
} ChannelParam;

typedef enum CapsuleLockStatus {
    VK_CAPSULE_LOCK_UNKNOWN = 0,
    VK_CAPSULE_LOCK_OPEN = 1,
    VK_CAPSULE_LOCK_CLOSED = 2,
    VK_CAPSULE_LOCK_ABNORMAL = 3,
    VK_CAPSULE_LOCK_FAKE_LOCKED = 4
} CapsuleLockStatus;

typedef enum CapsuleOnlineStatus {
    VK_CAPSULE_ONLINE_UNKNOWN = 0,
    VK_CAPSULE_ONLINE = 1,
    VK_CAPSULE_OFFLINE = 2
} CapsuleOnlineStatus;

typedef struct CapsuleLockState {
    uint32_t dwSize;
    int32_t lockStatus;   /* CapsuleLockStatus */
    int32_t onlineStatus; /* CapsuleOnlineStatus */
} CapsuleLockState;

typedef struct CapsuleHumanNum {
    uint32_t dwSize;
    uint32_t number; /* of persons inside */
} CapsuleHumanNum;

/* The lock of a capsule cabin, and how many are inside. Block; fail as the calls above. `out` is written
 * whole, without regard to its dwSize. */
VK_API VK_BOOL VK_GetCapsuleLockState(VK_HANDLE login, const ChannelParam* in, CapsuleLockState* out,
                                      int32_t waitMs);
VK_API VK_BOOL VK_GetCapsuleHumanNum(VK_HANDLE login, const ChannelParam* in, CapsuleHumanNum* out,
                                     int32_t waitMs);

#endif
