/* The low-rate wireless peripherals paired to a device: key pads, contacts, remote controls, smart locks.
 * They are added, changed and removed with VK_ControlDevice, listed with VK_QueryState and VK_GetDevCaps, and
 * report through VK_AttachLowRateWPAN. */
#ifndef VELKOR_WIRELESS_H
#define VELKOR_WIRELESS_H

#include <velkor/base.h>

typedef enum WpanDeviceType {
    VK_WPAN_OTHER = 0,
    VK_WPAN_KEYBOARD = 1,
    VK_WPAN_DEFENCE = 2,
    VK_WPAN_REMOTE_CONTROL = 3,
    VK_WPAN_MAGNETOMER = 4,
    VK_WPAN_SMART_LOCK = 7 /* reported in lists; cannot be added or set */
} WpanDeviceType;

typedef enum WpanMode { VK_WPAN_MODE_NONE = 0, VK_WPAN_MODE_NORMAL = 1, VK_WPAN_MODE_POLLING = 2 } WpanMode;

typedef enum WpanSenseMethod {
    VK_WPAN_SENSE_NONE = 0,
    VK_WPAN_SENSE_DOOR_MAGNETISM = 1,
    VK_WPAN_SENSE_GAS = 2,
    VK_WPAN_SENSE_CURTAIN = 3,
    VK_WPAN_SENSE_MOBILE = 4
} WpanSenseMethod;

/* One peripheral. */
typedef struct WpanDevice {
    uint32_t dwSize;
    uint64_t id VK_ALIGN8;
    int32_t type; /* WpanDeviceType */
    char user[8];
    VK_BOOL enable;
    char name[64];
    int32_t channel;     /* the alarm channel */
    int32_t mode;        /* WpanMode */
    int32_t senseMethod; /* WpanSenseMethod */
    char serialNumber[32];
    uint32_t taskId; /* of the pairing */
    char roomNumber[64];
    /* Lists only. */
    int32_t maxFingerprints;
    int32_t maxCards;
    int32_t maxPasswords;
} WpanDevice;

/* VK_CONTROL_ADD_WPAN_DEVICE sends id, name, channel, serial number, type, sense method, task id and room;
 * VK_CONTROL_MODIFY_WPAN_DEVICE also user, enable and mode. */
typedef struct WpanDeviceParam {
    uint32_t dwSize;
    WpanDevice device;
} WpanDeviceParam;

/* VK_CONTROL_REMOVE_WPAN_DEVICE. */
typedef struct WpanRemoveParam {
    uint32_t dwSize;
    uint64_t id VK_ALIGN8;
    char serialNumber[32];
} WpanRemoveParam;

/* VK_STATE_WPAN_DEVICE_COUNT. */
typedef struct WpanCodeIdCount {
    uint32_t dwSize;
    uint32_t totalNumber;
} WpanCodeIdCount;

/* VK_STATE_WPAN_DEVICES and VK_STATE_WPAN_SIGNALS: a page of the device's list. The entries lie as far apart
 * as the first one's dwSize says, and each is filled as far as its own reaches. */
typedef struct WPANListParam {
    uint32_t dwSize;
    int32_t startIndex;
    int32_t maxCount;
    int32_t returnedCount; /* out: as many as were filled, never more than maxCount */
    void* entries;         /* WpanDevice or WpanSignal */
} WPANListParam;

typedef struct WpanSignal {
    uint32_t dwSize;
    char serialNumber[32];
    int32_t signal;
} WpanSignal;

#define VK_MAX_WPAN_MODULES 16

/* VK_DEV_CAPS_WPAN: the smart-lock modules to ask about. Read whole: its dwSize is not looked at. */
typedef struct WpanCapsQuery {
    uint32_t dwSize;
    uint32_t reserved;
    VK_BOOL noParams; /* asks without naming modules, and reads nothing of the answer */
    char moduleSerialNumbers[VK_MAX_WPAN_MODULES][32]; /* empty ones are not sent */
} WpanCapsQuery;

typedef struct WpanModuleCaps {
    int32_t maxFingerprints;
    int32_t maxPasswords;
    int32_t maxCards;
    uint8_t reserved[132];
} WpanModuleCaps;

typedef struct WpanCapsResult {
    uint32_t dwSize;
    WpanModuleCaps modules[VK_MAX_WPAN_MODULES];
    int32_t count;
} WpanCapsResult;

typedef enum WpanNotifyError {
    VK_WPAN_NOTIFY_OK = 0,
    VK_WPAN_NOTIFY_ALREADY_EXIST = 1,
    VK_WPAN_NOTIFY_OTHER = 2
} WpanNotifyError;

/* Runs on a library thread, which receives nothing else from the device while it runs: return soon. It may
 * detach, this attachment or another, and log out; the requests that it makes of this device meanwhile are
 * sent without waiting for their replies, and those that need one fail with VK_ERROR_TIMEOUT. `device` is
 * valid during the call only; a report fills its id, type, user, enable,
 * serial number, task id and room. `error` is a WpanNotifyError. */
typedef void (*WpanNotifyCallback)(VK_HANDLE login, VK_HANDLE attachment, const WpanDevice* device,
                                   int32_t error, void* userData);

typedef struct WpanAttachParam {
    uint32_t dwSize;
    WpanNotifyCallback callback; /* may be NULL: reports are then dropped */
    void* userData;
} WpanAttachParam;

/* Hands the device's reports on pairing and on its peripherals to `in->callback` until the attachment is
 * detached or its login ends. `out` is a SizeOnlyParam, whose dwSize must be set, and is not written. Blocks.
 * A report of more than 10,240 bytes is dropped. */
VK_API VK_HANDLE VK_AttachLowRateWPAN(VK_HANDLE login, const WpanAttachParam* in, SizeOnlyParam* out,
                                      int32_t waitMs);

/* Ends an attachment; its callback is not running and will not run once this returns. Blocks. Fails with
 * VK_ERROR_INVALID_HANDLE for a handle that is not attached. */
VK_API VK_BOOL VK_DetachLowRateWPAN(VK_HANDLE attachment);

#endif
