// Reads single records for VK_QueryState.
#include "alarm_access/records/RecordSet.h"
#include "alarm_access/records/UpdaterRequests.h"
#include "management/config/ConfigFunMdl.h"

namespace VELKOR {
namespace {

// One beyond the sets that have a name: its updater is asked for without one.
constexpr int32_t kLastUpdaterType = VK_RECORD_QR_CODE + 1;

enum class Fingerprints { kWithout, kWith };

// Reads the record that `param` names on the updater object `objectId`, or, when that is 0, on one made for
// the set `recordType` and destroyed afterwards.
template <class Record>
int ReadRecord(CDevice& device, RecordOperateParam param, int32_t recordType, uint32_t objectId,
               Fingerprints fingerprints, int waitMs) {
    auto* host = static_cast<Record*>(param.record);
    if (!BufferHoldsStructure(host, param.recordLength) || !Covers(*host, &Record::recordNumber))
        return VK_ERROR_INVALID_PARAM;
    Record record = WorkingRecord(*host);
    param.record = &record;
    param.recordLength = sizeof record;

    CReqRecordUpdaterOperate request(param);
    if (fingerprints == Fingerprints::kWith) request.SetMethod(CReqRecordUpdaterOperate::kMethodEx);
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    DeviceObject temporary;
    if (objectId == 0) {
        temporary = CConfigFunMdl::RecordUpdaterInstance(device, recordType);
        if (!temporary) return temporary.Error();
        objectId = temporary.Id();
    }

    request.SetObject(objectId);
    const int error = fingerprints == Fingerprints::kWith
                          ? SendRequestSyncWithAttachment(device, request, waitMs, {}, Envelope::kBinarySec)
                          : SendRequestSync(device, request, waitMs);
    if (error == VK_OK) CopyVersionedRecord(record, *host);
    return error;
}

// One record of the set `Type`, whose records are `Record`s. The request reads the reply as a record of the
// set that the param names, so that must be this one.
template <class Record, int32_t Type>
int ReadRecordOf(CDevice& device, const RecordOperateParam* in, uint32_t objectId, int waitMs) {
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    RecordOperateParam param = WorkingCopy(*in);
    param.recordType = Type;
    return ReadRecord<Record>(device, param, Type, objectId, Fingerprints::kWithout, waitMs);
}

}  // namespace

DeviceObject CConfigFunMdl::RecordUpdaterInstance(CDevice& device, int32_t recordType) {
    if (recordType < VK_RECORD_CARD || recordType > kLastUpdaterType)
        return DeviceObject(VK_ERROR_INVALID_PARAM);
    return DeviceObject::Open<CReqRecordUpdaterDestroy>(device, CReqRecordUpdaterInstance(recordType));
}

int CConfigFunMdl::GetAccessControlCardRecord(CDevice& device, const RecordOperateParam* in,
                                              uint32_t objectId, int waitMs) {
    return ReadRecordOf<RecordAccessControlCard, VK_RECORD_CARD>(device, in, objectId, waitMs);
}

int CConfigFunMdl::GetAccessControlCustomPasswordRecord(CDevice& device, const RecordOperateParam* in,
                                                        uint32_t objectId, int waitMs) {
    return ReadRecordOf<RecordAccessControlCustomPassword, VK_RECORD_PASSWORD>(device, in, objectId, waitMs);
}

int CConfigFunMdl::GetAccessControlCardRecRecord(CDevice& device, const RecordOperateParam* in,
                                                 uint32_t objectId, int waitMs) {
    return ReadRecordOf<RecordAccessControlCardRec, VK_RECORD_CARD_REC>(device, in, objectId, waitMs);
}

int CConfigFunMdl::GetHolidayRecord(CDevice& device, const RecordOperateParam* in, uint32_t objectId,
                                    int waitMs) {
    return ReadRecordOf<RecordHoliday, VK_RECORD_HOLIDAY>(device, in, objectId, waitMs);
}

int CConfigFunMdl::GetRecord(CDevice& device, const RecordOperateParam* in, int waitMs) {
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    switch (WorkingCopy(*in).recordType) {
        case VK_RECORD_CARD: return GetAccessControlCardRecord(device, in, 0, waitMs);
        case VK_RECORD_PASSWORD: return GetAccessControlCustomPasswordRecord(device, in, 0, waitMs);
        case VK_RECORD_CARD_REC: return GetAccessControlCardRecRecord(device, in, 0, waitMs);
        case VK_RECORD_HOLIDAY: return GetHolidayRecord(device, in, 0, waitMs);
        default: return VK_ERROR_INVALID_PARAM;
    }
}

int CConfigFunMdl::GetAccessCardEx(CDevice& device, const RecordOperateParam* in, int waitMs) {
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    const RecordOperateParam param = WorkingCopy(*in);
    if (param.recordType != VK_RECORD_CARD) return VK_ERROR_INVALID_PARAM;
    return ReadRecord<RecordAccessControlCard>(device, param, VK_RECORD_CARD, 0, Fingerprints::kWith, waitMs);
}

}  // namespace VELKOR
