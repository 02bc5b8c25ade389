/* What a device can do. */
#ifndef VELKOR_CAPABILITIES_H
#define VELKOR_CAPABILITIES_H

#include <velkor/base.h>

/* The questions of VK_QuerySystemInfo, each with what its buffer holds. */
typedef enum SystemInfoType {
    /* AccessControlManagerCaps (alarm.h). */
    VK_SYSTEM_INFO_ACCESS_CONTROL = 0,
    /* AlarmCaps (alarm.h). */
    VK_SYSTEM_INFO_ALARM = 1,
    /* EventManagerCaps (events.h). */
    VK_SYSTEM_INFO_EVENT_MANAGER = 2,
    /* SpeakCapsInfo (access.h). returnedSize is that of this version of the structure. */
    VK_SYSTEM_INFO_SPEAKER = 3,
    /* FileManagerCaps (files.h). */
    VK_SYSTEM_INFO_FILE_MANAGER = 4,
    /* LogCaps (logs.h). */
    VK_SYSTEM_INFO_LOG = 5,
    /* ExAlarmBoxCaps (alarm.h), of the box that `boxChannel` names. */
    VK_SYSTEM_INFO_EX_ALARM_BOX = 6,
    /* ExAlarmCaps (alarm.h). */
    VK_SYSTEM_INFO_EX_ALARM = 7
} SystemInfoType;

typedef struct SystemInfoParam {
    uint32_t dwSize;
    int32_t type;       /* SystemInfoType */
    VK_BOOL boxFlag;    /* VK_SYSTEM_INFO_EX_ALARM_BOX only: without it, boxChannel is set to 0 */
    int32_t boxChannel; /* VK_SYSTEM_INFO_EX_ALARM_BOX only */
    int32_t waitMs;
    void* buffer; /* the type's structure, with its dwSize set */
    int32_t bufferSize;
    int32_t returnedSize; /* out */
} SystemInfoParam;

/* Reads one set of capabilities. Blocks. Nothing is kept of `param`.
 * Fails with VK_ERROR_INVALID_PARAM for an unknown type and for a buffer that is missing or shorter than the
 * structure in it, VK_ERROR_UNSUPPORTED, and as a rule with VK_ERROR_FAILED when the device refuses. */
VK_API VK_BOOL VK_QuerySystemInfo(VK_HANDLE login, SystemInfoParam* param);

typedef struct NewSystemInfoParam {
    uint32_t dwSize;
    const char* method; /* such as "RecordFinder.getCaps" */
    int32_t channel; /* for methods of "devVideoInput" and "devVideoAnalyse", and "alarm.getExAlarmBoxCaps" */
    char* buffer;
    int32_t bufferLength;
    int32_t waitMs;
} NewSystemInfoParam;

/* Calls any capability method by name, on an object made for the purpose. Blocks. The host's buffer receives
 * the device's whole reply as terminated UTF-8 JSON. "devVideoAnalyse.getCapsEx" is asked as
 * "devVideoAnalyse.getCaps", and after a success `method` points to that name, which the library owns.
 * Fails with VK_ERROR_INVALID_PARAM without a method or a buffer, VK_ERROR_INVALID_TYPE when the method names
 * no object, VK_ERROR_FAILED when the device refuses and VK_ERROR_BUFFER_TOO_SMALL when the text and its
 * terminator do not fit. */
VK_API VK_BOOL VK_QueryNewSystemInfo(VK_HANDLE login, NewSystemInfoParam* param);

/* The questions of VK_GetDevCaps. */
typedef enum DevCapsType {
    /* In: WpanCapsQuery. Out: WpanCapsResult. Both in wireless.h. */
    VK_DEV_CAPS_WPAN = 1
} DevCapsType;

typedef struct DevCapsParam {
    uint32_t dwSize;
    int32_t type; /* DevCapsType */
    const void* input;
    void* output;
    int32_t waitMs;
} DevCapsParam;

/* Reads capabilities that depend on an input. Blocks. Nothing is kept of `param`.
 * Fails with VK_ERROR_INVALID_PARAM for an unknown type and for a structure that is missing or has no dwSize,
 * and with VK_ERROR_FAILED when the device refuses. */
VK_API VK_BOOL VK_GetDevCaps(VK_HANDLE login, const DevCapsParam* param);

#endif
