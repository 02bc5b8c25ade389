#include "alarm_access/records/UpdaterRequests.h"

#include <cstring>

#include <velkor/control.h>

#include "alarm_access/records/Fingerprints.h"
#include "alarm_access/records/RecordCodecs.h"
#include "alarm_access/records/RecordSet.h"
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

constexpr NameTable kMethods({
    {"RecordUpdater.insert", VK_CONTROL_INSERT_RECORD},
    {"RecordUpdater.update", VK_CONTROL_UPDATE_RECORD},
    {"RecordUpdater.remove", VK_CONTROL_REMOVE_RECORD},
    {"RecordUpdater.clear", VK_CONTROL_CLEAR_RECORDS},
    {"RecordUpdater.insertEx", VK_CONTROL_INSERT_RECORD_EX},
    {"RecordUpdater.updateEx", VK_CONTROL_UPDATE_RECORD_EX},
});

bool SendsFingerprints(int32_t operation) {
    return operation == VK_CONTROL_INSERT_RECORD_EX || operation == VK_CONTROL_UPDATE_RECORD_EX;
}

}  // namespace

CReqRecordUpdaterInstance::CReqRecordUpdaterInstance(std::string_view setName)
    : NamedRequest(setName.empty() ? Json::Value() : OneParam("name", std::string(setName))) {}

// The updater does not know the registrations by name.
CReqRecordUpdaterInstance::CReqRecordUpdaterInstance(int32_t recordType)
    : CReqRecordUpdaterInstance(recordType == VK_RECORD_REGISTRATION ? "" : RecordSetName(recordType)) {}

CReqRecordUpdaterCtlOperate::CReqRecordUpdaterCtlOperate(int32_t operation)
    : IPDU(kMethods.NameOf(operation)), operation_(operation) {}

bool CReqRecordUpdaterCtlOperate::IsInsert() const {
    return operation_ == VK_CONTROL_INSERT_RECORD || operation_ == VK_CONTROL_INSERT_RECORD_EX;
}

bool CReqRecordUpdaterCtlOperate::IsUpdate() const {
    return operation_ == VK_CONTROL_UPDATE_RECORD || operation_ == VK_CONTROL_UPDATE_RECORD_EX;
}

int CReqRecordUpdaterCtlOperate::Init(const RecordOperateParam& param) {
    // The record, or the number of the one to remove, is read no further than the host's buffer goes.
    if (operation_ == VK_CONTROL_REMOVE_RECORD && param.record) {
        int32_t number = 0;
        const bool holdsNumber = param.recordLength <= 0 || param.recordLength >= int32_t{sizeof number};
        if (!holdsNumber) return VK_ERROR_INVALID_PARAM;
        std::memcpy(&number, param.record, sizeof number);
        params_["recno"] = number;
    }
    if (!IsInsert() && !IsUpdate()) return VK_OK;
    if (!param.record) return VK_ERROR_INVALID_PARAM;

    // A set that has no encoder is sent without params.
    int error = VK_OK;
    VisitRecordType(param.recordType, [&]<class Record>(std::type_identity<Record>) {
        if constexpr (EncodableRecord<Record>) {
            const auto& host = *static_cast<const Record*>(param.record);
            error = RunsPastLength(&host, param.recordLength) ? VK_ERROR_INVALID_PARAM : TakeRecord(host);
        }
    });
    return error;
}

template <class Record>
int CReqRecordUpdaterCtlOperate::TakeRecord(const Record& host) {
    if (!Covers(host, &Record::recordNumber)) return VK_ERROR_INVALID_PARAM;
    if (IsUpdate() && std::same_as<Record, RecordAnnouncement>) return VK_OK;

    const Record record = WorkingRecord(host);
    params_["record"] = EncodeRecord(record);
    if (IsUpdate()) params_["recno"] = params_["record"]["RecNo"] = record.recordNumber;

    if constexpr (std::same_as<Record, RecordAccessControlCard>) {
        if (SendsFingerprints(operation_)) {
            const auto fingerprints = FingerprintsOf(record);
            if (!fingerprints) return VK_ERROR_INVALID_PARAM;
            fingerprints_ = *fingerprints;
        }
    }
    return VK_OK;
}

bool CReqRecordUpdaterCtlOperate::FillParams(Json::Value& root) const {
    if (params_.isNull()) return !Method().empty() && operation_ != VK_CONTROL_REMOVE_RECORD;
    root["params"] = params_;
    return true;
}

int CReqRecordUpdaterCtlOperate::OnReply(JsonView root) {
    if (!root["result"].AsBool()) return VK_ERROR_FAILED;
    if (IsInsert()) ReadIfPresent(root["params"]["recno"], recordNumber_);
    return VK_OK;
}

template <class Visitor>
void CReqRecordUpdaterOperate::VisitRecord(Visitor visit) const {
    if (param_.recordType > VK_RECORD_CONTACT) return;
    VisitRecordType(param_.recordType, [&]<class Record>(std::type_identity<Record>) {
        visit(*static_cast<Record*>(param_.record));
    });
}

const RecordAccessControlCard* CReqRecordUpdaterOperate::Card() const {
    return param_.recordType == VK_RECORD_CARD ? static_cast<RecordAccessControlCard*>(param_.record)
                                               : nullptr;
}

bool CReqRecordUpdaterOperate::FillParams(Json::Value& root) const {
    if (!param_.record) return false;
    int32_t number = -1;
    VisitRecord([&](const auto& record) { number = record.recordNumber; });
    root["params"]["recno"] = number;
    return true;
}

int CReqRecordUpdaterOperate::ReadReply(JsonView params) {
    const JsonView object = params["record"];
    if (object.IsNull()) return VK_OK;
    VisitRecord([&](auto& record) { DecodeRecord(object, record); });

    if (const auto* card = Card(); card && card->useFingerprintEx && object.Has("FingerprintPacket")) {
        const RecordFingerprintBlock& block = card->fingerprintEx;
        if (!FingerprintSize(block.packetCount, block.packetLength)) return VK_ERROR_BAD_REPLY;
    }
    return VK_OK;
}

int CReqRecordUpdaterOperate::OnAttachment(JsonView root, Bytes tail) {
    if (const int error = OnReply(root)) return error;
    return Card() && !tail.empty() ? StoreFingerprints(tail, *Card()) : VK_OK;
}

}  // namespace VELKOR
