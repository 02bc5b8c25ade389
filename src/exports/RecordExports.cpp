#include <velkor/records.h>

#include "exports/Export.h"
#include "exports/Library.h"
#include "foundation/Log.h"

using namespace VELKOR;

VK_HANDLE VK_FindRecordSet(VK_HANDLE login, const RecordFindParam* in, RecordFindResult* out,
                           int32_t waitMs) {
    const VK_HANDLE search = OpenOnDevice(login, [=](CDevice& device) {
        return TheLibrary().access.RecordFinderStartFind(device, in, out, waitMs);
    });
    // The module logs its own failures; this one never reaches it.
    if (!search && VK_GetLastError() == VK_ERROR_INVALID_HANDLE)
        LOG_ERROR("RecordFinderStartFind Handle error!");
    return search;
}

VK_BOOL VK_FindNextRecordSet(VK_HANDLE search, const RecordFindNextParam* in, RecordFindNextResult* out,
                             int32_t waitMs) {
    return AsBool([=] { return TheLibrary().access.FindNextRecordSet(search, in, out, waitMs); });
}

VK_BOOL VK_QueryRecordSetSize(VK_HANDLE search, const void* /*reserved*/, RecordQuerySizeResult* out,
                              int32_t waitMs) {
    return AsBool([=] { return TheLibrary().access.QueryRecordSetSize(search, out, waitMs); });
}

VK_BOOL VK_FindCloseRecordSet(VK_HANDLE search) {
    return AsBool([=] { return TheLibrary().access.FindCloseRecordSet(search); });
}

VK_BOOL VK_InsertAccessControlCards(VK_HANDLE login, int32_t count, const RecordAccessControlCard* cards,
                                    int32_t* recordNumbers, int32_t waitMs) {
    return OnDevice(login, CAccessFunMdl::InsertAccessControlCards, count, cards, recordNumbers, waitMs);
}
