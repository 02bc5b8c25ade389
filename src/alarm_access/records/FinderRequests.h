// The record finder: a device object that searches one set and hands the matches out page by page.
#pragma once

#include <velkor/records.h>

#include "core/DeviceObject.h"

namespace VELKOR {

class CReqRecordFinderCreate : public InstanceRequest<"RecordFinder.factory.create"> {
public:
    explicit CReqRecordFinderCreate(int32_t recordType);
};

class CReqRecordFinderStartFind : public PlainRequest<"RecordFinder.startFind"> {
public:
    // The host's condition is read when the request is sent.
    explicit CReqRecordFinderStartFind(const RecordFindParam& search) : search_(search) {}

private:
    bool FillParams(Json::Value& root) const override;

    const RecordFindParam search_;
};

class CReqRecordFinderDoFind : public PlainRequest<"RecordFinder.doFind"> {
public:
    CReqRecordFinderDoFind(int32_t recordType, int32_t count);

    int Decode(std::string_view json) override;

    // Fills the host's array, as far as it reaches, and sets the returned count.
    void CopyFoundRecords(RecordFindNextResult& result) const;

private:
    int ReadReply(JsonView params) override;

    const int32_t recordType_;
    // Left as JSON, in the reply itself: decoded, a reply of many empty records would take a thousand times
    // its size.
    Json::Value reply_;
    JsonView records_;
};

inline void ReadQuerySize(JsonView params, RecordQuerySizeResult& size) {
    size.count = params["count"].AsInt();
}

using CReqRecordFinderGetQuerySize = Query<"RecordFinder.getQuerySize", RecordQuerySizeResult, ReadQuerySize>;
using CReqRecordFinderStopFind = PlainRequest<"RecordFinder.stopFind">;
using CReqRecordFinderDestroy = PlainRequest<"RecordFinder.destroy">;

}  // namespace VELKOR
