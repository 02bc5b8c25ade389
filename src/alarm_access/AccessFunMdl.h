#pragma once

#include <velkor/access.h>
#include <velkor/records.h>

#include "core/FunMdl.h"
#include "core/HandleTable.h"

namespace VELKOR {

class OfflineAuthAttachment;
class RecordFinderHandle;
struct Push;

// Access control.
// An operation that needs no state of the module is static.
class CAccessFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    int Stop() override;
    int ReleaseDevice(CDevice& device) override;

    // Record sets.
    HandleOrError RecordFinderStartFind(CDevice& device, const RecordFindParam* in,
                                        const RecordFindResult* out, int waitMs);
    int FindNextRecordSet(VK_HANDLE handle, const RecordFindNextParam* in, RecordFindNextResult* out,
                          int waitMs);
    int QueryRecordSetSize(VK_HANDLE handle, RecordQuerySizeResult* out, int waitMs);
    int FindCloseRecordSet(VK_HANDLE handle);
    static int InsertAccessControlCards(CDevice& device, int32_t count, const RecordAccessControlCard* cards,
                                        int32_t* recordNumbers, int waitMs);

    // Doors, speakers and cabin displays.
    static int CloseDoor(CDevice& device, const CloseDoorParam* in, int waitMs);
    static int GetDoorStatus(CDevice& device, DoorStatusParam* host, int waitMs);
    static int GetDoorWorkMode(CDevice& device, DoorWorkModeParam* host, int waitMs);
    // Writes no more of `out` than its dwSize covers.
    static int GetLockVersion(CDevice& device, const CloseDoorParam* in, LockVersionInfo* out, int waitMs);
    static int SetDoorWorkMode(CDevice& device, const SetDoorWorkModeParam* in);
    static int CaptureFingerprint(CDevice& device, const CaptureFingerprintParam* in, int waitMs);
    static int ClearRepeatEnter(CDevice& device, const char* cardNo, int waitMs);
    // Makes a speaker object for the question, and destroys it afterwards.
    static int SpeakGetCaps(CDevice& device, SpeakCapsInfo* host, int waitMs);
    static int CabinLedSyncTime(CDevice& device, const CabinLedTimeParam* in);
    static int CabinLedPlayControl(CDevice& device, const CabinLedPlayParam* in);
    static int CabinLedModifyContent(CDevice& device, const CabinLedContent* in);

    // Smart locks.
    HandleOrError AttachSmartLockOfflineAuth(CDevice& device, const SmartLockAttachParam* in,
                                             const SizeOnlyParam* out, int waitMs);
    int DetachSmartLockOfflineAuth(VK_HANDLE handle);
    static int AckSmartLockOfflineAuth(CDevice& device, const SmartLockAckParam* in);

private:
    // A lock's request, on the network thread that received it: the host's callback hears of it when it
    // reads. Gives what reading it gave.
    static int OnSmartLockNotify(const Push& push, VK_HANDLE login, VK_HANDLE attachment,
                                 const SmartLockAttachParam& param);

    HandleTable<RecordFinderHandle> recordFinders_;
    HandleTable<OfflineAuthAttachment> offlineAuths_;
};

}  // namespace VELKOR
