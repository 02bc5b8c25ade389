/* A device's settings: its configuration store and its clock. */
#ifndef VELKOR_CONFIG_H
#define VELKOR_CONFIG_H

#include <velkor/base.h>

/* As a channel: the configuration as a whole. */
#define VK_CONFIG_NO_CHANNEL (-1)

typedef struct QueryConfigParam {
    uint32_t dwSize;
    const char* name; /* as the device spells it, such as "General" */
    int32_t channel;  /* or VK_CONFIG_NO_CHANNEL */
} QueryConfigParam;

typedef struct QueryConfigResult {
    uint32_t dwSize;
    char* buffer;
    int32_t bufferSize;
    int32_t returnedLength; /* out: of the text, without its terminator */
} QueryConfigResult;

/* Reads one configuration. Blocks. The host's buffer receives the device's whole reply as terminated UTF-8
 * JSON: the configuration is "params"."table", and "params"."channel" is added if the device left it out.
 * Fails with VK_ERROR_INVALID_PARAM without a name or a buffer, VK_ERROR_UNSUPPORTED when the device does not
 * list the name, VK_ERROR_BAD_REPLY when it refuses and VK_ERROR_BUFFER_TOO_SMALL when the text and its
 * terminator do not fit. A failure leaves `out` and the buffer as they were. */
VK_API VK_BOOL VK_QueryConfig(VK_HANDLE login, const QueryConfigParam* in, QueryConfigResult* out,
                              int32_t waitMs);

typedef struct SetupConfigParam {
    uint32_t dwSize;
    const char* name;
    int32_t channel;   /* or VK_CONFIG_NO_CHANNEL */
    const char* table; /* UTF-8 JSON: what VK_QueryConfig gives as "params"."table" */
} SetupConfigParam;

/* What a device says of a configuration that it was given. */
typedef uint32_t ConfigOptionFlags;
#define VK_CONFIG_NEED_RESTART 0x01U
#define VK_CONFIG_NEED_REBOOT 0x02U
#define VK_CONFIG_WRITE_FILE_ERROR 0x04U
#define VK_CONFIG_CAPS_NOT_SUPPORTED 0x08U
#define VK_CONFIG_VALIDATE_FAILED 0x10U

typedef struct SetupConfigResult {
    uint32_t dwSize;
    ConfigOptionFlags optionFlags;
} SetupConfigResult;

/* Writes one configuration. Blocks. A device may accept the request and still report trouble in
 * `optionFlags`, so look at them after a success.
 * Fails with VK_ERROR_INVALID_PARAM without a name or a table, VK_ERROR_UNSUPPORTED when the device does not
 * list the name, and VK_ERROR_FAILED when the table is not JSON or the device refuses. */
VK_API VK_BOOL VK_SetupConfig(VK_HANDLE login, const SetupConfigParam* in, SetupConfigResult* out,
                              int32_t waitMs);

typedef struct DeviceTimeParam {
    uint32_t dwSize;
    NetTime time; /* the device's local time, to the second */
} DeviceTimeParam;

/* Reads the device's clock. Blocks.
 * Fails with VK_ERROR_INVALID_PARAM when a structure, or the time in it, has no dwSize, VK_ERROR_UNSUPPORTED,
 * VK_ERROR_FAILED when the device refuses and VK_ERROR_BAD_REPLY when its answer is no time. */
VK_API VK_BOOL VK_GetDeviceTime(VK_HANDLE login, const SizeOnlyParam* in, DeviceTimeParam* out,
                                int32_t waitMs);

/* Sets the device's clock. Blocks.
 * Fails with VK_ERROR_INVALID_PARAM when `out` has no dwSize or `in` is too short to hold the time up to its
 * second, VK_ERROR_UNSUPPORTED, and VK_ERROR_FAILED when the device refuses. */
VK_API VK_BOOL VK_SetDeviceTime(VK_HANDLE login, const DeviceTimeParam* in, SizeOnlyParam* out,
                                int32_t waitMs);

/* For VK_CONTROL_SET_SAFETY_LEVEL. */
typedef struct SafeLevelParam {
    uint32_t dwSize;
    uint8_t level;
} SafeLevelParam;

/* Settings of paired wireless devices, by type. */
typedef enum WpanConfigType {
    /* WpanConfigItem elements. */
    VK_WPAN_CONFIG_ACCESS_WORK_MODE = 0
} WpanConfigType;

typedef enum AccessWorkMode {
    VK_ACCESS_WORK_MODE_UNKNOWN = 0,
    VK_ACCESS_WORK_MODE_NORMAL = 1,
    VK_ACCESS_WORK_MODE_CLEAN = 2,
    VK_ACCESS_WORK_MODE_DECORATION = 3,
    VK_ACCESS_WORK_MODE_UNUSED = 4,
    VK_ACCESS_WORK_MODE_OUTSTANDING = 5
} AccessWorkMode;

typedef struct WpanConfigItem {
    uint32_t dwSize;
    int32_t accessWorkMode; /* AccessWorkMode */
} WpanConfigItem;

/* Reads the settings of the wireless device with the serial number `sn` into an array of `arrayBytes` bytes,
 * whose elements lie as far apart as the first one's dwSize says. Blocks. `reserved` is not read.
 * Fails with VK_ERROR_INVALID_PARAM without `sn` or `items`, for an unknown type, for an array that holds no
 * element or whose first dwSize is below 8, and when the device has more settings than the array holds. */
VK_API VK_BOOL VK_QueryWPANConfig(VK_HANDLE login, int32_t type, const char* sn, WpanConfigItem* items,
                                  int32_t arrayBytes, int32_t waitMs, void* reserved);

/* Writes those settings. Blocks. `optionFlags`, if given, receives what the device says of them, also after
 * a success. Fails as VK_QueryWPANConfig, and as a rule with VK_ERROR_BAD_REPLY when the device refuses. */
VK_API VK_BOOL VK_SetupWPANConfig(VK_HANDLE login, int32_t type, const char* sn, const WpanConfigItem* items,
                                  int32_t arrayBytes, int32_t waitMs, ConfigOptionFlags* optionFlags,
                                  void* reserved);

#endif
