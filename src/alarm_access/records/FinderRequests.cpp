#include "alarm_access/records/FinderRequests.h"

#include "alarm_access/records/FindConditions.h"
#include "alarm_access/records/RecordCodecs.h"
#include "alarm_access/records/RecordSet.h"

namespace VELKOR {
namespace {

// Null for a set that cannot be searched.
Json::Value FinderName(int32_t recordType) {
    const std::string_view name = RecordSetName(recordType);
    return name.empty() || recordType == VK_RECORD_QR_CODE ? Json::Value() : Json::Value(std::string(name));
}

}  // namespace

CReqRecordFinderCreate::CReqRecordFinderCreate(int32_t recordType)
    : NamedRequest(OneParam("name", FinderName(recordType))) {}

bool CReqRecordFinderStartFind::FillParams(Json::Value& root) const {
    Json::Value params = StartFindParams(search_.recordType, search_.condition);
    if (!params.isNull()) root["params"] = std::move(params);
    return true;
}

CReqRecordFinderDoFind::CReqRecordFinderDoFind(int32_t recordType, int32_t count)
    : NamedRequest(OneParam("count", count)), recordType_(recordType) {}

int CReqRecordFinderDoFind::Decode(std::string_view json) {
    records_ = JsonView();
    return DecodeInto(json, reply_);
}

int CReqRecordFinderDoFind::ReadReply(JsonView params) {
    const JsonView found = params["found"];
    const JsonView records = params["records"];
    // A reply without its list is no answer, even when it says it found nothing.
    if (found.IsNull() || records.Type() != Json::arrayValue || records.Size() != found.AsInt())
        return VK_ERROR_FAILED;
    records_ = records;
    return VK_OK;
}

void CReqRecordFinderDoFind::CopyFoundRecords(RecordFindNextResult& result) const {
    result.returnedCount = 0;
    VisitRecordType(recordType_, [&]<class Record>(std::type_identity<Record>) {
        const JsonView found = records_;
        const HostArray<Record> array(static_cast<Record*>(result.records), result.capacity);
        result.returnedCount = std::min(found.Size(), array.Capacity());
        for (int32_t i = 0; i < result.returnedCount; ++i) {
            Record record = MakeVersioned<Record>();
            DecodeRecord(found[i], record);
            StoreRecord(record, array, i);
        }
    });
}

}  // namespace VELKOR
