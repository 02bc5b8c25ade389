#pragma once

#include <velkor/records.h>

#include "core/FunMdl.h"
#include "core/HandleTable.h"

namespace VELKOR {

class RecordFinderHandle;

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

    // Smart locks.

private:
    HandleTable<RecordFinderHandle> recordFinders_;
};

}  // namespace VELKOR
