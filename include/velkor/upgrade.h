/* Firmware upgrades: the library sends an image file to the device, which then installs it. */
#ifndef VELKOR_UPGRADE_H
#define VELKOR_UPGRADE_H

#include <velkor/base.h>

typedef enum UpgradeState {
    VK_UPGRADE_PREPARING = 0,
    VK_UPGRADE_DOWNLOADING = 1, /* the image is being sent */
    VK_UPGRADE_UPGRADING = 2,
    VK_UPGRADE_INVALID = 3, /* all of the image arrived, but the device would not install it */
    VK_UPGRADE_FAILED = 4,  /* the image could not be read or sent whole; nothing was installed */
    VK_UPGRADE_SUCCEEDED = 5,
    VK_UPGRADE_CANCELLED = 6,
    VK_UPGRADE_NOT_ENOUGH_MEMORY = 7
} UpgradeState;

/* One report. dwSize is sizeof(UpgradeProgress) in the reports of sending progress, and 0 in the first, the
 * final and the cancel report. */
typedef struct UpgradeProgress {
    uint32_t dwSize;
    int32_t state;   /* UpgradeState */
    int32_t percent; /* 100 only once the device has the whole image */
    char file[260];  /* empty in reports */
    uint32_t total;  /* bytes of the image */
    uint32_t sent;
    VK_HANDLE upgrade;
} UpgradeProgress;

/* Runs on the thread of VK_StartUpgrade for the first report, on the upgrade's own thread while the image
 * is sent and for the final report, and on the thread of VK_StopUpgrade for the cancel report. `progress` is
 * valid during the call only. In a sending or failure report the callback may change `state`: the upgrade
 * keeps that value, and a later VK_StopUpgrade cancels only an upgrade whose kept state is
 * VK_UPGRADE_PREPARING, VK_UPGRADE_DOWNLOADING or VK_UPGRADE_UPGRADING and that was not told to install.
 * Nothing written here makes the device install an image that it did not receive whole. VK_StopUpgrade and
 * VK_Logout may be called from here. */
typedef void (*UpgradeProgressCallback)(VK_HANDLE login, UpgradeProgress* progress, void* userData);

typedef struct UpgradeStartParam {
    uint32_t dwSize;
    const char* filePath;             /* of the image on this computer; read by the upgrade's thread */
    UpgradeProgressCallback callback; /* may be NULL */
    void* userData;
} UpgradeStartParam;

/* Makes the device ready for the image in `in->filePath`, and reports that. `reserved` is not used. Blocks.
 * The handle lives until its login ends, even after VK_StopUpgrade. Fails with VK_ERROR_INVALID_PARAM
 * without a path, VK_ERROR_OPEN_FILE when the file cannot be opened and VK_ERROR_BAD_FILE when it is empty
 * or larger than 4 GiB. */
VK_API VK_HANDLE VK_StartUpgrade(VK_HANDLE login, const UpgradeStartParam* in, void* reserved,
                                 int32_t waitMs);

/* Starts the thread that sends the image in chunks and, once the device has accepted every byte of it, tells
 * the device to install it. Returns at once. Fails with VK_ERROR_INVALID_HANDLE for a handle that is not
 * open, and VK_ERROR_FAILED when the upgrade was executed or stopped before. */
VK_API VK_BOOL VK_ExecuteUpgrade(VK_HANDLE upgrade);

/* Stops the thread that sends the image, cancels the upgrade on the device and reports that; then ends the
 * device's upgrade object in any case. Blocks until the thread has stopped, unless called from the
 * callback. An upgrade that was not executed, that the device was told to install, or whose kept state (see
 * UpgradeProgressCallback) is not one of a running upgrade, is not cancelled: that gives VK_ERROR_FAILED. */
VK_API VK_BOOL VK_StopUpgrade(VK_HANDLE upgrade);

#endif
