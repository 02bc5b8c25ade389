#pragma once

#include <span>
#include <string>

#include <velkor/access.h>
#include <velkor/control.h>
#include <velkor/records.h>
#include <velkor/upgrade.h>
#include <velkor/wireless.h>

#include "core/DeviceObject.h"
#include "core/FunMdl.h"
#include "core/HandleTable.h"
#include "foundation/Json.h"

namespace VELKOR {

class UpgradeHandle;
class WpanAttachment;

// Makes a device do things.
// An operation that needs no state of the module is static.
class CControlFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    // End the upgrades, then the wireless attachments.
    int Stop() override;
    int ReleaseDevice(CDevice& device) override;

    // Device control.
    static int ControlDevice(CDevice& device, const ControlDeviceParam* in, ControlDeviceResult* out,
                             int waitMs);
    static int RebootOrShutdown(CDevice& device, ControlDeviceType type, int waitMs);
    static int ResetSystem(CDevice& device, int waitMs);
    static int SelectLockToUpdate(CDevice& device, const LockSelectParam* in, int waitMs);
    // NULL data, or a structure whose names are NULL, deletes the configuration files.
    static int RestoreOrDeleteConfig(CDevice& device, const RestoreConfigParam* in, int waitMs);
    static int UpdateRecord(CDevice& device, ControlDeviceType operation, const RecordOperateParam* in,
                            ControlDeviceResult* out, int waitMs);
    static int ConfirmEvent(CDevice& device, const EventConfirmParam* in, int waitMs);
    static int SendNotifyToDev(CDevice& device, int32_t type, const void* in, void* out, int waitMs);
    // Tells the device's event manager how a patrol went. `out` carries only its dwSize and is not written.
    static int NotifyPatrolStatus(CDevice& device, const NotifyToDevParam* in, const SizeOnlyParam* out,
                                  int waitMs);

    // Subscribes an event-manager object to the codes, and gives the subscription's id. With an object id of
    // 0 the object is made for it, and left on the device for the subscription to live on; a failure takes it
    // away again. `proc` and `object` go into the request's params, and only when `proc` is not 0.
    static int AttachEvents(CDevice& device, std::span<const std::string> codes, uint32_t& sid, int32_t proc,
                            uint32_t object, uint32_t objectId, int waitMs);
    // Ends the subscription `sid` to the codes.
    static int DetachEvents(CDevice& device, std::span<const std::string> codes, uint32_t sid, int32_t proc,
                            int waitMs);

    // Doors, speakers and cabin displays.
    static int OpenDoor(CDevice& device, const OpenDoorParam* in, int waitMs);
    static int SpeakPlayControl(CDevice& device, ControlDeviceType type, const SpeakerPlayParam* in,
                                ControlDeviceResult* out, int waitMs);
    static int SpeakUpdateFiles(CDevice& device, const SpeakerFileList* in, int waitMs);
    // Hands the cabin display's questions and settings that are not controls to the four below.
    static int ControlCabinLED(CDevice& device, int32_t type, const void* in, void* out, int waitMs);
    static int CabinLedGetContent(CDevice& device, const CabinMsgIdParam* in, CabinContentResult* out,
                                  int waitMs);
    static int CabinLedSetTimeSchedule(CDevice& device, const CabinTimeSchedule* in, int waitMs);
    static int CabinLedGetTimeSchedule(CDevice& device, const CabinIndexParam* in,
                                       CabinTimeScheduleResult* out, int waitMs);
    static int CabinLedGetCharacterEncoding(CDevice& device, CabinEncodingResult* out, int waitMs);
    static int DeliveryFile(CDevice& device, const DeliveryFileParam* in, int waitMs);

    // Firmware upgrade.
    HandleOrError StartUpgrade(CDevice& device, const UpgradeStartParam* in, int waitMs);
    int ExecuteUpgrade(VK_HANDLE upgrade);
    int StopUpgrade(VK_HANDLE upgrade);
    // The device's upgrader object, for a caller that drives it step by step: `objectId` receives a new one,
    // which stays on the device until UpgraderDestroy.
    static int UpgraderInstance(CDevice& device, uint32_t& objectId);
    // VK_ERROR_FAILED, sending nothing, for object 0. The answer is not waited for, so the result is as a
    // rule VK_ERROR_TIMEOUT.
    static int UpgraderDestroy(CDevice& device, uint32_t objectId);
    // Each sends one step on the object, or, when `objectId` is 0, on one made for the call and destroyed
    // afterwards.
    static int UpgradePrepare(CDevice& device, uint32_t objectId, int waitMs);
    static int UpgradeExecute(CDevice& device, uint32_t objectId, int waitMs);
    static int UpgradeCancel(CDevice& device, uint32_t objectId, int waitMs);
    // Makes an upgrader object for the question when `objectId` is 0, and destroys it afterwards.
    static int GetUpgradeState(CDevice& device, UpgradeProgress* out, uint32_t objectId, int waitMs);
    // Sends the image in 32 KiB chunks on this thread, and reports after each, but does not install it. Makes
    // an upgrader object when `objectId` is 0, and destroys it afterwards.
    static int UpgradeSendFile(CDevice& device, const char* path, uint32_t objectId, int waitMs,
                               UpgradeProgressCallback callback, void* userData);

    // Low-rate wireless devices.
    static DeviceObject WpanInstance(CDevice& device, int waitMs);
    static int WpanAdd(CDevice& device, const WpanDeviceParam* in, int waitMs);
    static int WpanModify(CDevice& device, const WpanDeviceParam* in, int waitMs);
    static int WpanRemove(CDevice& device, const WpanRemoveParam* in, int waitMs);
    static int WpanRemoveAll(CDevice& device, const SizeOnlyParam* in, int waitMs);
    HandleOrError AttachLowRateWPAN(CDevice& device, const WpanAttachParam* in, const SizeOnlyParam* out,
                                    int waitMs);
    int DetachLowRateWPAN(VK_HANDLE attachment);

private:
    HandleTable<UpgradeHandle> upgrades_;
    HandleTable<WpanAttachment> wpanAttachments_;
};

// The shorter play list of older video outputs: each file has its own time span. No host call carries it.
struct DeliveryScheduleEntry {
    int32_t fileType;  // DeliveryFileType: video or image
    char url[128];
    int32_t sustain;  // seconds
    DateTimeFields start;
    DateTimeFields end;
    uint8_t reserved[1024];
};
static_assert(sizeof(DeliveryScheduleEntry) == 1208, "the entries of an older list lie 1,208 bytes apart");

struct DeliverySchedule {
    int32_t port;
    int32_t mode;   // DeliveryPlayMode
    int32_t count;  // no more than VK_MAX_DELIVERY_FILES are sent
    DeliveryScheduleEntry entries[VK_MAX_DELIVERY_FILES];
};

// The params of the requests above, for the tests of their forms.
Json::Value DeliveryFileToJson(const DeliveryFileParam& list);
// The params of "VideoOutput.deliveryFile" for a DeliverySchedule. A count below 1 sends no list.
Json::Value DeliveryScheduleToJson(const DeliverySchedule& schedule);
// The params of "eventManager.notify" for a patrol's status.
Json::Value PatrolStatusToJson(const NotifyToDevParam& notify);
Json::Value CabinTimeScheduleToJson(const CabinTimeSchedule& schedule);
// False when "timeSection" is missing or a section does not read; those before it are written.
bool CabinTimeScheduleFromJson(JsonView params, CabinTimeScheduleResult& schedule);
void CabinContentFromJson(JsonView params, CabinContentResult& content);

}  // namespace VELKOR
