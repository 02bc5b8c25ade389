// Reads single records for VK_QueryState.
#include "alarm_access/records/RecordSet.h"
#include "alarm_access/records/UpdaterRequests.h"
#include "management/config/ConfigFunMdl.h"

namespace VELKOR {
namespace {

// One beyond the sets that have a name: its updater is asked for without one.
constexpr int32_t kLastUpdaterType = VK_RECORD_QR_CODE + 1;

enum class Fingerprints { kWithout, kWith };

template <class Record>
int ReadRecord(CDevice& device, RecordOperateParam param, Fingerprints fingerprints, int waitMs) {
    auto* host = static_cast<Record*>(param.record);
    if (!host || !Covers(*host, &Record::recordNumber)) return VK_ERROR_INVALID_PARAM;
    Record record = WorkingRecord(*host);
    param.record = &record;
    param.recordLength = sizeof record;

    CReqRecordUpdaterOperate request(param);
    if (fingerprints == Fingerprints::kWith) request.SetMethod(CReqRecordUpdaterOperate::kMethodEx);
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    const DeviceObject updater = CConfigFunMdl::RecordUpdaterInstance(device, param.recordType);
    if (!updater) return updater.Error();

    request.SetObject(updater.Id());
    const int error = fingerprints == Fingerprints::kWith
                          ? SendRequestSyncWithAttachment(device, request, waitMs, {}, Envelope::kBinarySec)
                          : SendRequestSync(device, request, waitMs);
    if (error == VK_OK) CopyVersionedRecord(record, *host);
    return error;
}

}  // namespace

DeviceObject CConfigFunMdl::RecordUpdaterInstance(CDevice& device, int32_t recordType) {
    if (recordType < VK_RECORD_CARD || recordType > kLastUpdaterType)
        return DeviceObject(VK_ERROR_INVALID_PARAM);
    return DeviceObject::Open<CReqRecordUpdaterDestroy>(device, CReqRecordUpdaterInstance(recordType));
}

int CConfigFunMdl::GetRecord(CDevice& device, const RecordOperateParam* in, int waitMs) {
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    const RecordOperateParam param = WorkingCopy(*in);
    if (param.recordType > VK_RECORD_HOLIDAY) return VK_ERROR_INVALID_PARAM;

    int error = VK_ERROR_INVALID_PARAM;
    VisitRecordType(param.recordType, [&]<class Record>(std::type_identity<Record>) {
        error = ReadRecord<Record>(device, param, Fingerprints::kWithout, waitMs);
    });
    return error;
}

int CConfigFunMdl::GetAccessCardEx(CDevice& device, const RecordOperateParam* in, int waitMs) {
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    const RecordOperateParam param = WorkingCopy(*in);
    if (param.recordType != VK_RECORD_CARD || param.recordLength < 1) return VK_ERROR_INVALID_PARAM;
    return ReadRecord<RecordAccessControlCard>(device, param, Fingerprints::kWith, waitMs);
}

}  // namespace VELKOR
