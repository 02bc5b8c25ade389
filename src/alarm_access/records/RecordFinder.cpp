#include "alarm_access/records/RecordFinder.h"

#include <utility>

#include "alarm_access/AccessFunMdl.h"
#include "alarm_access/records/FinderRequests.h"
#include "alarm_access/records/RecordSet.h"
#include "core/Device.h"
#include "foundation/Log.h"

namespace VELKOR {
namespace {

// False for an array whose first element does not say how far apart the elements lie.
bool HasStride(int32_t recordType, const RecordFindNextResult& result) {
    bool hasStride = true;
    VisitRecordType(recordType, [&]<class Record>(std::type_identity<Record>) {
        hasStride = !HostArray<Record>(static_cast<Record*>(result.records), result.capacity).LacksStride();
    });
    return hasStride;
}

}  // namespace

RecordFinderHandle::RecordFinderHandle(CDevice& device, uint32_t finderId, int32_t recordType)
    : device_(device.shared_from_this()), recordType_(recordType), finderId_(finderId) {}

template <class Operation>
int RecordFinderHandle::WhileOpen(Operation operation) {
    const DeviceHold hold = device_->Hold();
    if (!hold) return VK_ERROR_INVALID_HANDLE;
    std::scoped_lock lock(mutex_);
    return finderId_ != 0 ? operation() : VK_ERROR_INVALID_HANDLE;
}

int RecordFinderHandle::FindNext(int32_t count, RecordFindNextResult& result, int waitMs) {
    return WhileOpen([&]() -> int {
        if (!HasStride(recordType_, result)) return VK_ERROR_INVALID_PARAM;
        // The device never sends a record twice, so one that does not fit would be lost.
        CReqRecordFinderDoFind request(recordType_,
                                       result.capacity > 0 ? std::min(count, result.capacity) : count);
        if (!Offers(*device_, request, waitMs)) return VK_ERROR_UNSUPPORTED;
        request.SetObject(finderId_);
        if (const int error = SendRequestSync(*device_, request, kDefaultWait)) return error;

        request.CopyFoundRecords(result);
        return VK_OK;
    });
}

int RecordFinderHandle::QuerySize(RecordQuerySizeResult& size, int waitMs) {
    return WhileOpen([&]() -> int {
        if (!IsMethodSupported(*device_, CReqRecordFinderStartFind::kMethod, waitMs))
            return VK_ERROR_UNSUPPORTED;
        CReqRecordFinderGetQuerySize request;
        request.SetObject(finderId_);
        if (const int error = SendRequestSync(*device_, request, kDefaultWait)) return error;

        CopyVersioned(request.Result(), size);
        return VK_OK;
    });
}

int RecordFinderHandle::Close() {
    return WhileOpen([&] { return Stop(); });
}

void RecordFinderHandle::End() {
    std::scoped_lock lock(mutex_);
    if (finderId_ != 0) Stop();
}

int RecordFinderHandle::Stop() {
    CReqRecordFinderStopFind request;
    const bool offered = Offers(*device_, request, kDefaultWait);
    // Destroyed even without the stop, as the finder would otherwise hold one of the device's few slots.
    const DeviceObject finder(*device_, std::exchange(finderId_, 0), CReqRecordFinderDestroy::kMethod);
    return offered ? finder.Send(request, kDefaultWait) : VK_ERROR_UNSUPPORTED;
}

HandleOrError CAccessFunMdl::RecordFinderStartFind(CDevice& device, const RecordFindParam* in,
                                                   const RecordFindResult* out, int waitMs) {
    if (!HasSize(in) || !HasSize(out)) {
        LOG_ERROR("RecordFinderStartFind param error!");
        return VK_ERROR_INVALID_PARAM;
    }
    const RecordFindParam search = WorkingCopy(*in);
    CReqRecordFinderStartFind request(search);
    if (!Offers(device, request, waitMs)) {
        LOG_ERROR("RecordFinderStartFind Method support failed!");
        return VK_ERROR_UNSUPPORTED;
    }
    auto finder = DeviceObject::Open<CReqRecordFinderDestroy>(
        device, CReqRecordFinderCreate(search.recordType), waitMs);
    if (!finder) {
        LOG_ERROR("RecordFinderStartFind Instance failed!");
        return finder.Error();
    }
    if (const int error = finder.Send(request, waitMs)) {
        LOG_ERROR("RecordFinderStartFind failed!");
        return error;
    }

    const VK_HANDLE handle = NewHandle();
    recordFinders_.Add(handle, std::make_shared<RecordFinderHandle>(device, finder.Id(), search.recordType));
    finder.Release();
    return handle;
}

int CAccessFunMdl::FindNextRecordSet(VK_HANDLE handle, const RecordFindNextParam* in,
                                     RecordFindNextResult* out, int waitMs) {
    if (!HasSize(in) || !HasSize(out)) return VK_ERROR_INVALID_PARAM;
    const auto finder = recordFinders_.Find(handle);
    if (!finder) return VK_ERROR_INVALID_HANDLE;

    RecordFindNextResult result = WorkingCopy(*out);
    if (const int error = finder->FindNext(WorkingCopy(*in).count, result, waitMs)) return error;
    CopyVersioned(result, *out);
    return VK_OK;
}

int CAccessFunMdl::QueryRecordSetSize(VK_HANDLE handle, RecordQuerySizeResult* out, int waitMs) {
    if (!HasSize(out)) return VK_ERROR_INVALID_PARAM;
    const auto finder = recordFinders_.Find(handle);
    return finder ? finder->QuerySize(*out, waitMs) : VK_ERROR_INVALID_HANDLE;
}

int CAccessFunMdl::FindCloseRecordSet(VK_HANDLE handle) {
    const auto finder = recordFinders_.Take(handle);
    return finder ? finder->Close() : VK_ERROR_INVALID_HANDLE;
}

}  // namespace VELKOR
