// The record updater: a device object that reads and changes single records of one set.
#pragma once

#include <velkor/records.h>

#include "core/DeviceObject.h"

namespace VELKOR {

class CReqRecordUpdaterInstance : public InstanceRequest<"RecordUpdater.factory.instance"> {
public:
    // An empty name sends "params": null.
    explicit CReqRecordUpdaterInstance(std::string_view setName);
    explicit CReqRecordUpdaterInstance(int32_t recordType);
};

using CReqRecordUpdaterDestroy = PlainRequest<"RecordUpdater.destroy">;

// Inserts, updates, removes or clears.
class CReqRecordUpdaterCtlOperate : public IPDU {
public:
    // `operation` is one of the six ControlDeviceType values for records.
    explicit CReqRecordUpdaterCtlOperate(int32_t operation);

    bool IsInsert() const;
    bool IsUpdate() const;

    // Takes what the operation sends from the host's record, which may be of any version. Fails with
    // VK_ERROR_INVALID_PARAM when that record or its fingerprints cannot be sent, or when the record, or the
    // number of the one to remove, reaches beyond the length that the host gives its buffer.
    int Init(const RecordOperateParam& param);
    // To be sent with the request. They are the host's own bytes.
    Bytes Fingerprints() const { return fingerprints_; }

    // Of an inserted record; -1 when the reply named none.
    int32_t RecordNumber() const { return recordNumber_; }

private:
    template <class Record>
    int TakeRecord(const Record& host);

    bool FillParams(Json::Value& root) const override;
    int OnReply(JsonView root) override;

    const int32_t operation_;
    Json::Value params_;
    Bytes fingerprints_;
    int32_t recordNumber_ = -1;
};

// Reads one record. Under the name kMethodEx it also receives a card's fingerprints.
class CReqRecordUpdaterOperate : public DeviceRequest {
public:
    static constexpr std::string_view kMethod = "RecordUpdater.get";
    static constexpr std::string_view kMethodEx = "RecordUpdater.getEx";

    // `param.record` is a record of the current layout that outlives the request: it names the record to
    // read and receives it.
    explicit CReqRecordUpdaterOperate(const RecordOperateParam& param)
        : DeviceRequest(kMethod), param_(param) {}

private:
    // Calls visit(record), unless the updater cannot read this set.
    template <class Visitor>
    void VisitRecord(Visitor visit) const;
    // Null unless the record is a card.
    const RecordAccessControlCard* Card() const;

    bool FillParams(Json::Value& root) const override;
    int ReadReply(JsonView params) override;
    int OnAttachment(JsonView root, Bytes tail) override;

    const RecordOperateParam param_;
};

}  // namespace VELKOR
